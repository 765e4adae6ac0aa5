# CPack: `cpack -G DEB` (or `cpack --preset package`) writes tofuhop_<version>_<arch>.deb. The package always
# installs under /usr, whatever prefix the build was configured with; its library dependencies come from
# dpkg-shlibdeps, plus the font the interface uses.
include(${PROJECT_SOURCE_DIR}/cmake/InstallLayout.cmake)

set(CPACK_PACKAGE_NAME tofuhop)
set(CPACK_PACKAGE_VENDOR "Tofu Studio")
set(CPACK_PACKAGE_CONTACT "Tofu Studio <hop@tofu.studio>" CACHE STRING "Maintainer of the .deb")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tap casual game: hop a cat onto a tower of tofu blocks")
# dpkg shows the description as it is: lines of under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A cat stands on top of a tower of soft tofu blocks. Blocks slide in from"
  "either side, and one tap makes the cat jump so the block slides underneath."
  "Perfect landings chain into combos; skins, a store, daily rewards, seasonal"
  "events, challenges and a leaderboard sit around the run."
  "The package also holds tofuhop-services, the game's online services as a"
  "standalone server, with a systemd unit that is not enabled.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
set(CPACK_GENERATOR DEB)
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-comfortaa)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The service's settings are the operator's: dpkg keeps their edits on upgrade.
tofu_full_install_dir(package_sysconfdir /usr "${CMAKE_INSTALL_SYSCONFDIR}")
file(WRITE ${PROJECT_BINARY_DIR}/packaging/conffiles
     "${package_sysconfdir}/default/tofuhop-services\n${package_sysconfdir}/tofuhop/services-config.json\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/conffiles)

include(CPack)
