# Reading CSV tables as the command line does: both inputs, two threads.
add_executable(velmora_bench_csv ${CMAKE_CURRENT_LIST_DIR}/LectureCsvBench.cpp)
set_target_properties(velmora_bench_csv PROPERTIES AUTOMOC OFF)
velmora_target_defaults(velmora_bench_csv)
target_link_libraries(velmora_bench_csv PRIVATE velmora_cli benchmark::benchmark)
target_compile_definitions(velmora_bench_csv PRIVATE
    VELMORA_CSV_BENCH_CACHE="${CMAKE_BINARY_DIR}/bench-cache")
