# The CSV reader: cutting, encodings, separators, refusals, the one-sheet
# workbook the windows import.
velmora_gtest(velmora_csv_tests
    ${CMAKE_CURRENT_LIST_DIR}/CsvReaderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvTextTest.cpp
)
target_link_libraries(velmora_csv_tests PRIVATE velmora_workbook_reader)
