# The reader's sources are built into the target so that their branches are
# instrumented; the rest of the platform comes from kolvarin_platform.
add_executable(lesson_fuzz lesson_fuzz.cpp ${CMAKE_SOURCE_DIR}/platform/lesson.cpp
  ${CMAKE_SOURCE_DIR}/platform/keyscript.cpp)
target_link_libraries(lesson_fuzz PRIVATE kolvarin_platform)
target_compile_options(lesson_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
target_link_options(lesson_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
