# Installing the Linux program and packing it as a .deb with CPack.
# Included from the top CMakeLists.txt (Linux, program built); `scripts/package`
# drives it: `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

set(KW_APP_ID "io.github.kettlewing.Kettlewing")
set(KW_PACKAGE_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
set(KW_PKG_DIR "${CMAKE_CURRENT_LIST_DIR}/linux")

install(TARGETS kettlewing RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${KW_PKG_DIR}/${KW_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${KW_PKG_DIR}/${KW_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 32 48 64 128 256)
    install(FILES "${KW_RES_DIR}/icons/kettlewing-${size}.png"
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            RENAME kettlewing.png)
endforeach()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kettlewing")
set(CPACK_PACKAGE_VERSION "${KW_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "Kettlewing")
set(CPACK_PACKAGE_CONTACT "Kettlewing maintainers <maintainers@kettlewing.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/packages")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The menus, the question and the settings window are in Japanese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small fish in boxing gloves that flies after the mouse")
set(CPACK_PACKAGE_DESCRIPTION
    "A round fish in boxing gloves lives in a small see-through window that stays
above the others and flies after the mouse cursor. Click it to put it to sleep
or wake it, drag a sleeping fish by its sleep mark, double-click it to quit.
A notification-area icon and a settings window (speed and four switches) come
with it. The interface is in Japanese. Runs on X11 (on XWayland in a Wayland
session).")
include(CPack)
