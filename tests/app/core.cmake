velmora_gtest(velmora_settings_tests ${CMAKE_CURRENT_LIST_DIR}/ParametresTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EmplacementsTest.cpp)
target_link_libraries(velmora_settings_tests PRIVATE velmora_settings)
target_include_directories(velmora_settings_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# A home folder the user may not write, for real.
velmora_test_en_utilisateur(velmora_settings_tests.as-user velmora_settings_tests
    --gtest_filter=EmplacementsTest.DossierInterditEnEcritureNommeEtRaison)
