# Readers against hostile and odd files: every case builds its file at test
# time (large ones streamed to a temporary file), none is stored.
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
velmora_gtest(velmora_hostile_input_tests
    ${CMAKE_CURRENT_LIST_DIR}/MergedAreasTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostilePackageTest.cpp
)
target_link_libraries(velmora_hostile_input_tests PRIVATE velmora_workbook_reader
    velmora_workbook_writer PkgConfig::LIBZIP)
