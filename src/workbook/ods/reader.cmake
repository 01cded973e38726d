target_sources(velmora_workbook_reader PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OdsReader.cpp
)
