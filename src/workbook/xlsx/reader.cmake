# .xlsx/.xlsm: the package's small parts through expat, the sheet and
# shared-string parts through our own streaming scanner.
if(NOT TARGET PkgConfig::EXPAT)
    pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
endif()
target_sources(velmora_workbook_reader PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XlsxReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxPackage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxStyles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxSharedStrings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxSheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlScanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SmallXml.cpp
)
target_link_libraries(velmora_workbook_reader PRIVATE PkgConfig::EXPAT)
