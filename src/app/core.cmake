# Settings file, and where the program's files live (beside the executable
# or in the user's folders).
velmora_core_library(velmora_settings
    ${CMAKE_CURRENT_LIST_DIR}/AideVelmora.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Emplacements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Parametres.cpp
)
# The installed template of the mode store, as a path from the programs'
# folder, so a relocated prefix still finds it.
include(GNUInstallDirs)
file(RELATIVE_PATH VELMORA_MODELE_RELATIF ${CMAKE_INSTALL_FULL_BINDIR}
    ${CMAKE_INSTALL_FULL_DATADIR}/velmora)
target_compile_definitions(velmora_settings PRIVATE
    VELMORA_MODELE_RELATIF="${VELMORA_MODELE_RELATIF}")
target_link_libraries(velmora_settings PUBLIC velmora_fichiers)
