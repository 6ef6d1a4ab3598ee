# A Debian package of an installation (cpack -G DEB, or make package): the programs, the window
# display's module, the manual pages, the demo and its desktop entry, installed under /usr.
set(CPACK_PACKAGE_NAME pellidor)
set(CPACK_PACKAGE_VENDOR "The Pellidor developers")
set(CPACK_PACKAGE_CONTACT "The Pellidor developers <pellidor@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen menu launcher and smooth-scrolling text viewer")
set(CPACK_PACKAGE_DESCRIPTION "Pellidor shows a VGA desktop with menus read from a plain-text menu file and
runs the chosen commands; txtview scrolls a text smoothly, one scan line at a
time. Both are DOS programs on a small virtual PC, shown in a terminal, in a
window (SDL2) or headless.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libpng is loaded when a headless run writes a picture (VPC_PNG), so the shared-library scan
# does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpng16-16")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only what is installed for users: the tests' libraries install nothing of their own.
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_DEB_COMPONENT_INSTALL OFF)
include(CPack)
