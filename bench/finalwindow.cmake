# Comparing in the final-table window (65,536 x 52 row by row, then two
# 1,048,576 x 20 .xlsx sheets by key), and scrolling the result.
if(VELMORA_GUI)
    add_executable(velmora_bench_finalwindow ${CMAKE_CURRENT_LIST_DIR}/FenetreTableauFinalBench.cpp)
    velmora_target_defaults(velmora_bench_finalwindow)
    target_link_libraries(velmora_bench_finalwindow PRIVATE velmora_finalwindow velmora_import
        benchmark::benchmark)
    target_compile_definitions(velmora_bench_finalwindow PRIVATE
        VELMORA_BENCH_CACHE="${CMAKE_BINARY_DIR}/bench-cache"
        VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
