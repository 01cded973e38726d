# Reading and importing a 65,000 x 52 .ods workbook written at bench time;
# bench/ods_figures.sh prints the time, the peak memory and LibreOffice's time.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
add_executable(velmora_bench_ods ${CMAKE_CURRENT_LIST_DIR}/OdsBench.cpp)
set_target_properties(velmora_bench_ods PROPERTIES AUTOMOC OFF)
velmora_target_defaults(velmora_bench_ods)
target_link_libraries(velmora_bench_ods PRIVATE velmora_import benchmark::benchmark
    PkgConfig::LIBZIP)
target_compile_definitions(velmora_bench_ods PRIVATE
    VELMORA_IMPORT_BENCH_CACHE="${CMAKE_BINARY_DIR}/bench-cache")
