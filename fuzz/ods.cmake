# libFuzzer target for the .ods reader (clang only; run by fuzz/run.sh).
# reader.cmake already builds velmora_workbook_reader with the fuzzer flags.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
endif()
add_executable(velmora_fuzz_ods ${CMAKE_CURRENT_LIST_DIR}/OdsFuzz.cpp)
velmora_target_defaults(velmora_fuzz_ods)
target_compile_options(velmora_fuzz_ods PRIVATE -fsanitize=fuzzer,address,undefined
    -fno-omit-frame-pointer)
target_link_options(velmora_fuzz_ods PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(velmora_fuzz_ods PRIVATE velmora_workbook_reader)
