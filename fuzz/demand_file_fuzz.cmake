# The reader's source is built into the target itself so that its branches are
# instrumented for coverage; linked from kolvarin_park it would not be, and the
# fuzzer would mutate blind.
add_executable(demand_file_fuzz demand_file_fuzz.cpp ${CMAKE_SOURCE_DIR}/park/demand.cpp)
target_link_libraries(demand_file_fuzz PRIVATE kolvarin_platform)
target_compile_options(demand_file_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
target_link_options(demand_file_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
