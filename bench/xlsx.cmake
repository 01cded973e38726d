# Reading and importing large .xlsx workbooks (written at bench time by
# bench/make_xlsx_bench.py), with LibreOffice's time for the same files.
add_executable(velmora_bench_xlsx ${CMAKE_CURRENT_LIST_DIR}/XlsxBench.cpp)
set_target_properties(velmora_bench_xlsx PROPERTIES AUTOMOC OFF)
velmora_target_defaults(velmora_bench_xlsx)
target_link_libraries(velmora_bench_xlsx PRIVATE velmora_import benchmark::benchmark)
target_compile_definitions(velmora_bench_xlsx PRIVATE
    VELMORA_XLSX_BENCH_CACHE="${CMAKE_BINARY_DIR}/bench-cache"
    VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
