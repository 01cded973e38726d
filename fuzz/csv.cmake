# libFuzzer target for the CSV reader (clang only; see fuzz/run.sh). The
# reader library's fuzzing flags come from reader.cmake.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
endif()
add_executable(velmora_fuzz_csv ${CMAKE_CURRENT_LIST_DIR}/CsvFuzz.cpp)
velmora_target_defaults(velmora_fuzz_csv)
target_compile_options(velmora_fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-omit-frame-pointer)
target_link_options(velmora_fuzz_csv PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(velmora_fuzz_csv PRIVATE velmora_workbook_reader)
