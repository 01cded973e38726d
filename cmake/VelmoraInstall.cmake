# Installation (cmake --install) and the Debian package (cpack -G DEB).
#   bin/velmora, bin/velmora-compare
#   share/velmora/Comp.qnr             first mode store, copied for each user
#   share/applications/velmora.desktop
#   share/icons/hicolor/NxN/apps/velmora.png
#   share/man/man1/velmora-compare.1
include(GNUInstallDirs)

if(TARGET velmora)
    install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # Drawn by velmora_pictures with the skin (src/app/gui.cmake).
    install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()
install(TARGETS velmora-compare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora-compare.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The template is made afresh, never taken from the build's bin/Comp.qnr,
# which may hold a developer's own modes.
set(VELMORA_MODELE_BASE ${CMAKE_BINARY_DIR}/share/velmora/Comp.qnr)
add_custom_command(
    OUTPUT ${VELMORA_MODELE_BASE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/velmora
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VELMORA_MODELE_BASE}
    COMMAND velmora_make_modes_db ${VELMORA_MODELE_BASE}
    DEPENDS velmora_make_modes_db
    COMMENT "Template of the mode store for installation"
    VERBATIM)
add_custom_target(velmora_modes_template ALL DEPENDS ${VELMORA_MODELE_BASE})
install(FILES ${VELMORA_MODELE_BASE} DESTINATION ${CMAKE_INSTALL_DATADIR}/velmora)

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Velmora")
set(CPACK_PACKAGE_CONTACT "Velmora support <support@velmora.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Compares two spreadsheet tables and tints every added, modified or erased cell")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Dependencies read from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plus what no link names: the platform plugin the windows are drawn through.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_STRIP_FILES ON)
# The update's download opens the file with the desktop's opener.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
