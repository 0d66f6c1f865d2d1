# The Debian package of the pendant (cpack, or the build's "package" target): the
# installation tree under the pendant's install folder, plus the board files (kiosk unit,
# lintian overrides, copyright) in the component "board", which cmake --install leaves out
# because they live outside the prefix.

# One version and one package name: the program's own constants (the project's version is
# read from base/Version.h).
set(PENDANT_PACKAGE_VERSION "${PROJECT_VERSION}")
file(STRINGS "${PROJECT_SOURCE_DIR}/service/SoftwareUpdate.h" _n
     REGEX "kPackageName = \"[a-z0-9.+-]+\"")
string(REGEX REPLACE ".*\"([a-z0-9.+-]+)\".*" "\\1" PENDANT_PACKAGE_NAME "${_n}")
if(NOT PENDANT_PACKAGE_VERSION OR NOT PENDANT_PACKAGE_NAME)
  message(FATAL_ERROR "cannot read the program's version or package name")
endif()

set(PENDANT_BOARD_ROOT "/home/pi/VP" CACHE STRING "The installation root on the board")
set(PENDANT_BOARD_USER "pi" CACHE STRING "The board's user, who runs the pendant")

# The software update's helper, which the unit's user may run as root (the package's one
# sudo rule) and which the settings' default installer names.
set(PENDANT_HELPER "/usr/libexec/${PENDANT_PACKAGE_NAME}/install-update")
file(STRINGS "${PROJECT_SOURCE_DIR}/base/Settings.h" _installer REGEX "string installer = ")
if(NOT _installer MATCHES "\"sudo -n ${PENDANT_HELPER}\"")
  message(FATAL_ERROR "the settings' default installer is not sudo -n ${PENDANT_HELPER}")
endif()

set(_pkg "${CMAKE_BINARY_DIR}/packaging/deb")
foreach(f postinst prerm postrm install-update)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/${f}.in" "${_pkg}/${f}" @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/sudoers.in" "${_pkg}/sudoers" @ONLY)
file(WRITE "${_pkg}/conffiles"
     "${PENDANT_BOARD_ROOT}/exeFiles/pendant.ini\n/etc/sudoers.d/${PENDANT_PACKAGE_NAME}\n")
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/pendant.service.in"
               "${_pkg}/${PENDANT_PACKAGE_NAME}.service" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides.in"
               "${_pkg}/lintian-overrides" @ONLY)
configure_file("${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in" "${_pkg}/changelog" @ONLY)
add_custom_command(OUTPUT "${_pkg}/changelog.gz"
  COMMAND gzip -n -9 -c changelog > changelog.gz
  WORKING_DIRECTORY "${_pkg}" DEPENDS "${_pkg}/changelog")
add_custom_target(pendant_package_files ALL DEPENDS "${_pkg}/changelog.gz")

install(FILES "${_pkg}/${PENDANT_PACKAGE_NAME}.service" DESTINATION /lib/systemd/system
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${_pkg}/lintian-overrides" DESTINATION /usr/share/lintian/overrides
        RENAME "${PENDANT_PACKAGE_NAME}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/debian/copyright" "${_pkg}/changelog.gz"
              "${PROJECT_SOURCE_DIR}/packaging/debian/README.Debian"
        DESTINATION "/usr/share/doc/${PENDANT_PACKAGE_NAME}"
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/pendant.ini.example"
        DESTINATION "/usr/share/doc/${PENDANT_PACKAGE_NAME}/examples" RENAME pendant.ini
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        COMPONENT board EXCLUDE_FROM_ALL)
install(PROGRAMS "${_pkg}/install-update" DESTINATION "/usr/libexec/${PENDANT_PACKAGE_NAME}"
        COMPONENT board EXCLUDE_FROM_ALL)
install(FILES "${_pkg}/sudoers" DESTINATION /etc/sudoers.d RENAME "${PENDANT_PACKAGE_NAME}"
        PERMISSIONS OWNER_READ GROUP_READ COMPONENT board EXCLUDE_FROM_ALL)
# The integrator's tools on the board's path.
foreach(tool pendant-cmd pendant-teach)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION /usr/bin COMPONENT board EXCLUDE_FROM_ALL)
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/;${CMAKE_BINARY_DIR};${PROJECT_NAME};board;/")
set(CPACK_PACKAGE_NAME "${PENDANT_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PENDANT_PACKAGE_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${PENDANT_BOARD_ROOT}")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
set(CPACK_PACKAGE_CONTACT "Pendant developers <pendant@robot-systems.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teach pendant program for an industrial robot controller")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "The touch-screen program of the hand-held teach pendant: it shows the robot's\n"
    "live state, jogs it, teaches positions and works its I/O and maintenance\n"
    "functions, talking to one controller over TCP, SSH and FTP. The package\n"
    "starts it full screen at boot (systemd unit pendant.service).")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The update runs its helper through sudo; postinst makes the board's user (useradd) and
# grants the ping capability; the link fallback and the address check run ping and
# hostname (essential).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "sudo, passwd, libcap2-bin, iputils-ping")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${_pkg}/postinst;${_pkg}/prerm;${_pkg}/postrm;${_pkg}/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
