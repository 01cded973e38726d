velmora_gtest(velmora_export_test
    ${CMAKE_CURRENT_LIST_DIR}/FormaterDatePourClasseurTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExporterTableauFinalTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnregistrerSousTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ExporterTableauFinalXlsxTest.cpp)
target_link_libraries(velmora_export_test PRIVATE velmora_export)
target_include_directories(velmora_export_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
# The read-only folder cases, which root passes through, as a user.
velmora_test_en_utilisateur(velmora_export_test.as-user velmora_export_test
    --gtest_filter=ExporterTableauFinal.UnwritableTargetGivesTheAccessMessage:EcrireTableauFinalXlsx.FailureKeepsThePreviousFile)
