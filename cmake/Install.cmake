# Installation as a Linux desktop program (cmake --install) and its Debian package (./x package).

set(WISPLET_APP_ID com.pellwick.Wisplet)
set(WISPLET_ICON_SIZES 16 22 24 32 48 64 128 256 512)
add_subdirectory(${CMAKE_SOURCE_DIR}/data ${CMAKE_BINARY_DIR}/data)

install(TARGETS wisplet-admin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(SCRIPT ${CMAKE_BINARY_DIR}/data/install-desktop.cmake)
install(FILES ${CMAKE_SOURCE_DIR}/resources/wisplet.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${WISPLET_APP_ID}.svg)
foreach(size IN LISTS WISPLET_ICON_SIZES)
  install(FILES ${CMAKE_BINARY_DIR}/data/icons/${size}x${size}/${WISPLET_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/${WISPLET_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME wisplet)
set(CPACK_PACKAGE_VENDOR Pellwick)
set(CPACK_PACKAGE_CONTACT "Pellwick <support@pellwick.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web browser for young children, set up by a parent")
set(CPACK_PACKAGE_DESCRIPTION
  "Wisplet shows only the pages a parent allows: the home page, the parent's own list, the\nmaker's safe site list, or a page approved with the parent password. Google searches use\nstrict safe search and a weekly schedule limits the hours. wisplet-admin sets it up.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.pellwick.com/)
# The Debian packages of the libraries the programs link against, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time without being linked: the fallback font of the windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
