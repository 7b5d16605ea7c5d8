# The protected installation's part of the package: wisplet-authority (made setgid to the group
# by the postinst, through dpkg-statoverride, since the group exists only once the package is
# configured), the daily update's timer and service, the README.Debian note, and the maintainer
# scripts that make the group and start the timer. Included by Install.cmake before CPack.
if(NOT WISPLET_PROTECTED)
  return()
endif()

set(WISPLET_AUTHORITY ${CMAKE_INSTALL_FULL_LIBEXECDIR}/wisplet/wisplet-authority)
install(TARGETS wisplet-authority RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/wisplet)
target_link_options(wisplet-authority PRIVATE -Wl,-z,relro,-z,now)

set(protected ${CMAKE_SOURCE_DIR}/data/protected)
configure_file(${protected}/wisplet-update.service.in ${CMAKE_BINARY_DIR}/data/wisplet-update.service @ONLY)
# Debian 12 keeps the units of packages in /lib/systemd/system.
install(FILES ${CMAKE_BINARY_DIR}/data/wisplet-update.service ${protected}/wisplet-update.timer
  DESTINATION /lib/systemd/system)
install(FILES ${protected}/README.Debian DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wisplet)

configure_file(${protected}/postinst.in ${CMAKE_BINARY_DIR}/data/maintainer/postinst @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY ${protected}/prerm DESTINATION ${CMAKE_BINARY_DIR}/data/maintainer
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(APPEND CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  ${CMAKE_BINARY_DIR}/data/maintainer/postinst ${CMAKE_BINARY_DIR}/data/maintainer/prerm)
