velmora_gtest(velmora_workbook_writer_test ${CMAKE_CURRENT_LIST_DIR}/ClasseurEcritureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeuilleEcritureTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SstOrderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FichierVoisinTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PieceQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsxWriterTest.cpp)
if(NOT TARGET PkgConfig::LIBZIP)
    pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
endif()
target_link_libraries(velmora_workbook_writer_test PRIVATE velmora_workbook_writer
    velmora_workbook_reader PkgConfig::LIBZIP)
target_include_directories(velmora_workbook_writer_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
velmora_test_en_utilisateur(velmora_workbook_writer_test.as-user velmora_workbook_writer_test
    --gtest_filter=SauvegardeRatee.ReadOnlyFolderKeepsThePreviousFile)
