find_package(Threads REQUIRED)
target_sources(velmora_workbook_reader PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/OdsReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsCell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsContent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsStyleElements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsStyles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OdsValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlScanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ZipMemberStream.cpp
)
target_link_libraries(velmora_workbook_reader PRIVATE Threads::Threads)
