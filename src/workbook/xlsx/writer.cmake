# .xlsx: the package's ZIP through libzip, its XML made here.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
target_sources(velmora_workbook_writer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/XlsxWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceQueue.cpp
)
target_link_libraries(velmora_workbook_writer PRIVATE PkgConfig::LIBZIP Threads::Threads)
