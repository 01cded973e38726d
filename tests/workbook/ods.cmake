# The .ods reader: values, layout and damaged files on workbooks written at
# test time, and the shared corpus against its reference values and against
# the .xls workbooks the derived files were converted from.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
velmora_gtest(velmora_ods_tests
    ${CMAKE_CURRENT_LIST_DIR}/OdsReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsPlainCellTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsCorpusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsTwinTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipInflaterTest.cpp
)
if(NOT TARGET PkgConfig::LIBDEFLATE)
    pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
endif()
target_link_libraries(velmora_ods_tests PRIVATE velmora_workbook_reader velmora_import
    PkgConfig::LIBZIP PkgConfig::LIBDEFLATE Qt6::Core)
