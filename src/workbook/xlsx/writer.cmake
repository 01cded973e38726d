# .xlsx: written through libxlsxwriter in constant-memory mode.
if(NOT TARGET PkgConfig::XLSXWRITER)
    pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
endif()
target_sources(velmora_workbook_writer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XlsxWriter.cpp
)
target_link_libraries(velmora_workbook_writer PRIVATE PkgConfig::XLSXWRITER)
