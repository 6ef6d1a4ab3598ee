# Debian packages of an installation (cpack -G DEB, or make package), installed under /usr:
#   pellidor         the programs, their manual pages and the demo (component `programs`); no X, no SDL2
#   pellidor-window  the window display's module and the desktop entry (component `window`)
# Each holds its licences (copyright, in Debian's machine-readable format) and changes
# (changelog.gz) in its documentation folder.

# A licence's text as the body of a License paragraph: each line indented by a blank, an empty
# line a lone full stop.
function(licence_body variable file)
  file(STRINGS ${file} lines ENCODING UTF-8)
  set(body "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" stripped)
    if(stripped STREQUAL "")
      string(APPEND body " .\n")
    else()
      string(APPEND body " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "\n$" "" body "${body}")
  set(${variable} "${body}" PARENT_SCOPE)
endfunction()
# The MIT licence's text without its title and copyright line, which the paragraph above gives.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*(Permission is hereby granted)" "\\1" licence "${licence}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/expat.txt "${licence}")
licence_body(EXPAT_TEXT ${CMAKE_BINARY_DIR}/packaging/expat.txt)
licence_body(OFL_TEXT ${CMAKE_SOURCE_DIR}/frontend/render/font/OFL.txt)
licence_body(GCC_EXCEPTION_TEXT ${CMAKE_CURRENT_LIST_DIR}/licenses/gcc-runtime-library-exception-3.1.txt)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE
  ${CMAKE_SOURCE_DIR}/frontend/render/font/OFL.txt ${CMAKE_CURRENT_LIST_DIR}/licenses/gcc-runtime-library-exception-3.1.txt)

# A package (and make install) needs only the programs, the window module and what install.cmake
# makes, not the tests: installing does not build everything first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CPACK_PACKAGE_NAME pellidor)
set(CPACK_PACKAGE_VENDOR "The Pellidor developers")
set(CPACK_PACKAGE_CONTACT "The Pellidor developers <pellidor@example.invalid>")
# Each package's description below is whole, its first line the summary; CPack would put the
# project's summary before it unless the summary is left at CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME pellidor)
set(CPACK_DEBIAN_PROGRAMS_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "full-screen menu launcher and smooth-scrolling text viewer
Pellidor shows a VGA desktop with menus read from a plain-text menu file and
runs the chosen commands; txtview scrolls a text smoothly, one scan line at a
time. Both are DOS programs on a small virtual PC, shown in a terminal or
headless; the package pellidor-window adds a window.")
# libpng is loaded when a headless run writes a picture (VPC_PNG), so the shared-library scan
# does not see it.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "libpng16-16")

if(TARGET pellidor_window)
  list(APPEND CPACK_COMPONENTS_ALL window)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME pellidor-window)
  set(CPACK_DEBIAN_WINDOW_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_WINDOW_PACKAGE_SECTION x11)
  set(CPACK_DEBIAN_WINDOW_DESCRIPTION "window display for pellidor and txtview
The window display (VPC_DISPLAY=window) of pellidor and txtview: the VGA
picture pixel-exact in an SDL2 window, with the viewer's smooth scrolling,
and a desktop entry that starts the demo menu in it.")
  set(CPACK_COMPONENT_WINDOW_DEPENDS programs)
  set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
endif()
include(CPack)
