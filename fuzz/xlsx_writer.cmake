# libFuzzer target for the .xlsx writer's escaping, read back by our reader
# (clang only; run by fuzz/run.sh). reader.cmake already builds the reader
# library with the fuzzer flags.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
endif()
target_compile_options(velmora_workbook_writer PRIVATE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer)
add_executable(velmora_fuzz_xlsx_writer ${CMAKE_CURRENT_LIST_DIR}/XlsxWriterFuzz.cpp)
velmora_target_defaults(velmora_fuzz_xlsx_writer)
target_compile_options(velmora_fuzz_xlsx_writer PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-omit-frame-pointer)
target_link_options(velmora_fuzz_xlsx_writer PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(velmora_fuzz_xlsx_writer PRIVATE velmora_workbook_writer
    velmora_workbook_reader)
