# Installation as a Linux desktop program (cmake --install) and its Debian package (./x package).

set(WISPLET_APP_ID com.pellwick.Wisplet)
set(WISPLET_ICON_SIZES 16 22 24 32 48 64 128 256 512)
add_subdirectory(${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)

install(TARGETS wisplet-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Symbols bound at load time, so the relocation table can be read-only (Debian's hardening).
foreach(program wisplet wisplet-admin)
  target_link_options(${program} PRIVATE -Wl,-z,relro,-z,now)
endforeach()
install(SCRIPT ${CMAKE_BINARY_DIR}/data/install-desktop.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/resources/wisplet.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WISPLET_APP_ID}.svg)
foreach(size IN LISTS WISPLET_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/data/icons/${size}x${size}/${WISPLET_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The starter safe list, which wisplet-admin setup copies into a new data folder.
install(FILES ${CMAKE_SOURCE_DIR}/data/starter/DWXSafeSites.txt
  DESTINATION ${CMAKE_INSTALL_DATADIR}/wisplet)
install(FILES ${CMAKE_BINARY_DIR}/data/${WISPLET_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, shell completion, and the package's copyright file and changelog.
add_subdirectory(${CMAKE_SOURCE_DIR}/data/man ${CMAKE_BINARY_DIR}/data/man)
add_subdirectory(${CMAKE_SOURCE_DIR}/data/completion ${CMAKE_BINARY_DIR}/data/completion)
add_subdirectory(${CMAKE_SOURCE_DIR}/data/debian ${CMAKE_BINARY_DIR}/data/debian)

set(CPACK_PACKAGE_NAME wisplet)
set(CPACK_PACKAGE_VENDOR Pellwick)
set(CPACK_PACKAGE_CONTACT "Pellwick <support@pellwick.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web browser for young children, set up by a parent")
# Each line of the description stays within 80 columns in the package's control file.
set(CPACK_PACKAGE_DESCRIPTION [=[
Wisplet shows only the pages a parent allows: the home page, the parent's
own list, the maker's safe site list, or a page approved on the spot with
the parent password. Google searches use strict safe search, YouTube its
restricted mode, and a weekly schedule limits the hours.
The parent sets it up with the command-line tool wisplet-admin.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.pellwick.com/)
# The Debian packages of the libraries the programs link against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time without being linked: the fallback font of the windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Maintainer scripts: postrm removes on purge what the programs created at run time.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/data/debian/postrm)
include(${CMAKE_SOURCE_DIR}/cmake/Protected.cmake)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
