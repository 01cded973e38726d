target_sources(velmora_workbook_reader PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/CsvText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CsvReader.cpp
)
