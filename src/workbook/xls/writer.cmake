target_sources(velmora_workbook_writer PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Utf16Text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SharedStringsWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BiffWriter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Ole2Writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClasseurEcriture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FeuilleEcriture.cpp
)
