# .xlsx: the package's ZIP through libzip, its XML made here.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
target_sources(velmora_workbook_writer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XlsxWriter.cpp
)
# ISA-L deflates the sheets and sums them for the CRC; libzip deflates the
# small parts with zlib itself.
if(NOT TARGET PkgConfig::LIBISAL)
    pkg_check_modules(LIBISAL REQUIRED IMPORTED_TARGET libisal)
endif()
target_link_libraries(velmora_workbook_writer PRIVATE PkgConfig::LIBZIP PkgConfig::LIBISAL
    Threads::Threads)
