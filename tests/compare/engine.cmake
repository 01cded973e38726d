velmora_gtest(velmora_compare_tests
    ${CMAKE_CURRENT_LIST_DIR}/TableTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparerTableauxIdentiquesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparerParReferencesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FiltresSortieTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparaisonAleatoireTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparaisonOptionsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColonnesIgnoreesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ColonnesParContenuTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AlignementLignesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AlignementGenereTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ComparerParAlignementTest.cpp
)
target_link_libraries(velmora_compare_tests PRIVATE velmora_compare)
