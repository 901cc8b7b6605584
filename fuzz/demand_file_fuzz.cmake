add_executable(demand_file_fuzz demand_file_fuzz.cpp)
target_link_libraries(demand_file_fuzz PRIVATE kolvarin_park)
target_compile_options(demand_file_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
target_link_options(demand_file_fuzz PRIVATE ${KOLVARIN_FUZZ_FLAGS})
