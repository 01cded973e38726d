# Reading workbooks: the format layer the import uses (the automation-server
# operations over a parsed workbook, the choice of format from the content),
# then one reader per format in its own folder.
if(NOT TARGET PkgConfig::GSF)
    pkg_check_modules(GSF REQUIRED IMPORTED_TARGET libgsf-1)
endif()
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()

# The French and English wording of the readers' and writers' causes.
velmora_core_library(velmora_catalogue_erreurs ${CMAKE_CURRENT_LIST_DIR}/CatalogueErreurs.cpp)

velmora_core_library(velmora_workbook_reader
    ${CMAKE_CURRENT_LIST_DIR}/Valeur.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NumberFormats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SheetData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlEntities.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FichierEnMemoire.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipArchive.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipInflater.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WorkbookReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Feuille.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Classeur.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExcelApplication.cpp
)
if(NOT TARGET PkgConfig::LIBDEFLATE)
    pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
endif()
# ISA-L inflates the large members piece by piece (libdeflate only inflates
# whole buffers).
if(NOT TARGET PkgConfig::LIBISAL)
    pkg_check_modules(LIBISAL REQUIRED IMPORTED_TARGET libisal)
endif()
target_link_libraries(velmora_workbook_reader PUBLIC velmora_catalogue_erreurs)
target_link_libraries(velmora_workbook_reader PRIVATE PkgConfig::GSF PkgConfig::LIBZIP
    PkgConfig::LIBDEFLATE PkgConfig::LIBISAL)

include(${CMAKE_CURRENT_LIST_DIR}/xls/reader.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/xlsx/reader.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ods/reader.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/csv/reader.cmake)
