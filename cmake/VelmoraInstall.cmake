# Installation (cmake --install) and the Debian package (cpack -G DEB).
#   bin/velmora, bin/velmora-compare
#   share/velmora/Comp.qnr             first mode store, copied for each user
#   share/applications/velmora.desktop
#   share/icons/hicolor/NxN/apps/velmora.png
#   share/man/man1/velmora.1.gz, velmora-compare.1.gz  made from the --help texts
#   share/metainfo/example.velmora.Velmora.metainfo.xml  AppStream, releases from CHANGELOG.md
#   share/doc/velmora/copyright, changelog.gz          the latter from CHANGELOG.md
include(GNUInstallDirs)

# Made at build time by velmora_documentation (src/doc): the manual pages from
# the texts --help prints, so a new option needs no second edit; the Debian
# changelog and the AppStream releases from CHANGELOG.md, whose newest version
# must be the project's.
set(VELMORA_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(VELMORA_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set(VELMORA_DOC_OUTIL ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    $<TARGET_FILE:velmora_documentation>)
set(VELMORA_MAINTAINER "Velmora support <support@velmora.example>")
set(VELMORA_DOCUMENTS)
foreach(programme velmora velmora-compare)
    set(page ${VELMORA_DOC_DIR}/${programme}.1)
    add_custom_command(
        OUTPUT ${page} ${page}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_DOC_DIR}
        COMMAND ${VELMORA_DOC_OUTIL} manuel ${programme} ${PROJECT_VERSION} ${VELMORA_CHANGELOG}
                ${page}
        COMMAND gzip -9nkf ${page}
        DEPENDS velmora_documentation ${VELMORA_CHANGELOG}
        COMMENT "Manual page of ${programme} from its --help text"
        VERBATIM)
    list(APPEND VELMORA_DOCUMENTS ${page} ${page}.gz)
endforeach()
add_custom_command(
    OUTPUT ${VELMORA_DOC_DIR}/changelog ${VELMORA_DOC_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_DOC_DIR}
    COMMAND ${VELMORA_DOC_OUTIL} journal ${PROJECT_VERSION} ${VELMORA_CHANGELOG}
            ${VELMORA_MAINTAINER} ${VELMORA_DOC_DIR}/changelog
    COMMAND gzip -9nkf ${VELMORA_DOC_DIR}/changelog
    DEPENDS velmora_documentation ${VELMORA_CHANGELOG}
    COMMENT "Debian changelog from CHANGELOG.md"
    VERBATIM)
set(VELMORA_METAINFO ${VELMORA_DOC_DIR}/example.velmora.Velmora.metainfo.xml)
add_custom_command(
    OUTPUT ${VELMORA_METAINFO}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VELMORA_DOC_DIR}
    COMMAND ${VELMORA_DOC_OUTIL} metainfo ${PROJECT_VERSION} ${VELMORA_CHANGELOG}
            ${PROJECT_SOURCE_DIR}/packaging/velmora.metainfo.xml.in ${VELMORA_METAINFO}
    DEPENDS velmora_documentation ${VELMORA_CHANGELOG}
            ${PROJECT_SOURCE_DIR}/packaging/velmora.metainfo.xml.in
    COMMENT "AppStream metainfo with the releases of CHANGELOG.md"
    VERBATIM)
add_custom_target(velmora_documents ALL DEPENDS ${VELMORA_DOCUMENTS}
    ${VELMORA_DOC_DIR}/changelog.gz ${VELMORA_METAINFO})

install(FILES ${VELMORA_DOC_DIR}/velmora-compare.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${VELMORA_DOC_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/velmora)

if(TARGET velmora)
    install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/velmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # Drawn by velmora_pictures with the skin (src/app/gui.cmake).
    install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
    install(FILES ${VELMORA_DOC_DIR}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${VELMORA_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(TARGETS velmora-compare RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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
set(CPACK_PACKAGE_CONTACT "${VELMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "compares two spreadsheet tables and tints every changed cell")
set(CPACK_PACKAGE_DESCRIPTION
"Velmora compares an Amendment table with a Master table, each one worksheet
of an .xls, .xlsx, .xlsm or .ods workbook, and shows the final table in which
every added, modified or erased cell is tinted. Rows are paired by position or
by up to five reference columns; the final table keeps all rows or only the
modified, added, unchanged or shared ones, and is saved as a workbook with the
same fills. Comparison modes are stored by title; the windows speak French
and English.

The velmora-compare command runs the same comparison without a window, also
on CSV tables, for scripts and continuous integration, and writes .xls, .xlsx,
JSON, CSV or HTML results.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Dependencies read from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plus what no link names: the platform plugin the windows are drawn through,
# and the libcurl the download needs (7.85: CURLOPT_PROTOCOLS_STR), newer than
# the oldest version its symbols alone would ask for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcurl4 (>= 7.85.0)")
set(CPACK_STRIP_FILES ON)
# Folders 0755 whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The update's download opens the file with the desktop's opener; Qt's own
# dialogs read French from Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
include(CPack)
