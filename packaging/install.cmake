# Installing the Linux program and packing it as a .deb with CPack.
# Included from the top CMakeLists.txt (Linux, program built); `scripts/package`
# drives it: `cpack -G DEB` in the build folder.
#
# A desktop toy is a game to Debian: section "games", the program in
# /usr/games, its manual page in section 6.
include(GNUInstallDirs)

set(KW_APP_ID "io.github.kettlewing.Kettlewing")
set(KW_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(KW_MAINTAINER "Kettlewing maintainers <maintainers@kettlewing.invalid>")
set(KW_PKG_DIR "${CMAKE_CURRENT_LIST_DIR}/linux")
set(KW_PKG_OUT "${CMAKE_BINARY_DIR}/packaging")
set(KW_GAMES_DIR "games")
set(KW_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kettlewing")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${KW_PKG_DIR}/changelog" "${CMAKE_SOURCE_DIR}/LICENSE")

# ---- the Debian changelog: its newest entry is this version, signed by the
# package's maintainer -----------------------------------------------------------
file(STRINGS "${KW_PKG_DIR}/changelog" kw_changelog_top LIMIT_COUNT 1)
if(NOT kw_changelog_top MATCHES "^kettlewing \\(${KW_PACKAGE_VERSION}\\) ")
    message(FATAL_ERROR "packaging/linux/changelog: the newest entry is not version "
                        "${KW_PACKAGE_VERSION}, the project's")
endif()
file(STRINGS "${KW_PKG_DIR}/changelog" kw_signed REGEX "^ -- " LIMIT_COUNT 1)
if(NOT kw_signed MATCHES "^ -- ([^<]+<[^>]+>)  [A-Z][a-z][a-z], ([0-9]+ [A-Z][a-z][a-z] [0-9]+) ")
    message(FATAL_ERROR "packaging/linux/changelog: the newest entry's last line has no "
                        "maintainer and date")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL KW_MAINTAINER)
    message(FATAL_ERROR "packaging/linux/changelog: signed by ${CMAKE_MATCH_1}, "
                        "not by the package's maintainer ${KW_MAINTAINER}")
endif()
set(KW_RELEASE_DATE "${CMAKE_MATCH_2}")

# ---- the copyright file, in Debian's machine-readable form ------------------
# The licence's text is LICENSE's, from its first paragraph of terms on; in the
# file's own form every line is indented and an empty one is " .".
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" kw_license)
string(FIND "${kw_license}" "Permission is hereby granted" kw_terms)
if(kw_terms LESS 0)
    message(FATAL_ERROR "LICENSE: no MIT licence terms found")
endif()
string(SUBSTRING "${kw_license}" ${kw_terms} -1 kw_license)
string(STRIP "${kw_license}" kw_license)
string(REGEX REPLACE "\n\n" "\n.\n" kw_license "${kw_license}")
string(REGEX REPLACE "\n" "\n " kw_license "${kw_license}")
file(CONFIGURE OUTPUT "${KW_PKG_OUT}/copyright" @ONLY CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Kettlewing
Upstream-Contact: @KW_MAINTAINER@

Files: *
Copyright: 2026 The Kettlewing developers
Comment: The fish's pictures and the icon are the project's own artwork,
 drawn by res/draw.py.
License: Expat
 @kw_license@
")

# ---- the changelog and the manual page, compressed as Debian wants them -----
# gzip -9n: no name and no time stamp inside, the same bytes every build.
configure_file("${KW_PKG_DIR}/changelog" "${KW_PKG_OUT}/changelog" COPYONLY)
configure_file("${KW_PKG_DIR}/kettlewing.6.in" "${KW_PKG_OUT}/kettlewing.6" @ONLY)
set(kw_gzipped)
foreach(name changelog kettlewing.6)
    add_custom_command(
        OUTPUT "${KW_PKG_OUT}/${name}.gz"
        COMMAND gzip -9nkf "${KW_PKG_OUT}/${name}"
        DEPENDS "${KW_PKG_OUT}/${name}"
        VERBATIM)
    list(APPEND kw_gzipped "${KW_PKG_OUT}/${name}.gz")
endforeach()
add_custom_target(kettlewing_docs ALL DEPENDS ${kw_gzipped})

# ---- what is installed --------------------------------------------------------
install(TARGETS kettlewing RUNTIME DESTINATION "${KW_GAMES_DIR}")
# Stripped the way Debian's own packages are: the compilers' notes (.comment)
# go with the symbols.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KW_GAMES_DIR}/kettlewing\"
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()")
install(FILES "${KW_PKG_OUT}/kettlewing.6.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man6")
install(FILES "${KW_PKG_OUT}/copyright" "${KW_PKG_OUT}/changelog.gz" DESTINATION "${KW_DOC_DIR}")
install(FILES "${KW_PKG_DIR}/${KW_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KW_PKG_DIR}/${KW_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
# What tells the program where the pointer is on Wayland desktops: the KWin
# script it loads, and its GNOME Shell extensions, in the Shell's system
# folder (one for GNOME 43-44, one for 45 and later).
install(DIRECTORY "${KW_PKG_DIR}/share/" DESTINATION "${CMAKE_INSTALL_DATADIR}")
foreach(size 16 32 48 64 128 256)
    install(FILES "${KW_RES_DIR}/icons/kettlewing-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME kettlewing.png)
endforeach()

# ---- the .deb -------------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kettlewing")
set(CPACK_PACKAGE_VERSION "${KW_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kettlewing")
set(CPACK_PACKAGE_CONTACT "${KW_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The settings window and the quit question use a Japanese font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small fish in boxing gloves that flies after the mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "A round fish in boxing gloves lives in a small see-through window that stays
above the others and flies after the mouse cursor. Click it to put it to sleep
or wake it, drag a sleeping fish by its sleep mark, double-click it to quit.
A notification-area icon and a settings window (its speed and its switches)
come with it. The interface is in Japanese, and in English for other languages.
Runs on X11, and on XWayland in a Wayland session: on KDE Plasma and GNOME
it follows the pointer over every window, through a KWin script and a GNOME
Shell extension that come with it.")
include(CPack)
