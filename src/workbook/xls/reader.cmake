# .xls: OLE2 compound files through libgsf, BIFF5/7/8 records by our own parser.
target_sources(velmora_workbook_reader PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BiffReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Libgsf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ole2Reader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XlsReader.cpp
)
