# libFuzzer target for the .xlsx reader (clang only; see fuzz/run.sh). The
# reader library gets its fuzzing flags from reader.cmake.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
endif()
add_executable(velmora_fuzz_xlsx ${CMAKE_CURRENT_LIST_DIR}/XlsxFuzz.cpp)
velmora_target_defaults(velmora_fuzz_xlsx)
target_compile_options(velmora_fuzz_xlsx PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-omit-frame-pointer)
target_link_options(velmora_fuzz_xlsx PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(velmora_fuzz_xlsx PRIVATE velmora_workbook_reader)
