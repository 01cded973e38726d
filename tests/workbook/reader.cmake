velmora_gtest(velmora_workbook_reader_tests
    ${CMAKE_CURRENT_LIST_DIR}/ReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CatalogueErreursTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CorpusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxCorpusTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxReaderTest.cpp
)
target_link_libraries(velmora_workbook_reader_tests PRIVATE velmora_workbook_reader Qt6::Core
    PkgConfig::LIBZIP)
set_target_properties(velmora_workbook_reader_tests PROPERTIES AUTOMOC OFF)
