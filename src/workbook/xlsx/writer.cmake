# .xlsx: the package's ZIP through libzip, its XML made here.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
target_sources(velmora_workbook_writer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XlsxWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceQueue.cpp
)
if(NOT TARGET PkgConfig::ZLIB)
    pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
endif()
target_link_libraries(velmora_workbook_writer PRIVATE PkgConfig::LIBZIP PkgConfig::ZLIB
    Threads::Threads)
