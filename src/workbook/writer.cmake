# Writing workbooks: .xls (BIFF8 records in an OLE2 compound file written
# through libgsf) and .xlsx (a ZIP package through libzip).
if(NOT TARGET PkgConfig::GSF)
    pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
endif()

# Replacing a file through a file beside it, for every writer of the
# program (workbooks, exports, settings, the update download).
velmora_core_library(velmora_fichiers
    ${CMAKE_CURRENT_LIST_DIR}/FichierVoisin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FichiersProvisoires.cpp
)

velmora_core_library(velmora_workbook_writer)
target_link_libraries(velmora_fichiers PUBLIC velmora_catalogue_erreurs)
target_link_libraries(velmora_workbook_writer PUBLIC velmora_fichiers)
include(${CMAKE_CURRENT_LIST_DIR}/xls/writer.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/xlsx/writer.cmake)
target_link_libraries(velmora_workbook_writer PRIVATE velmora_workbook_reader PkgConfig::GSF)
