# Runs at install time (install(SCRIPT)), when CMAKE_INSTALL_PREFIX is the prefix really installed to:
# the service's unit and environment file name the paths of that prefix.
# Set by cmake/Install.cmake: TOFU_SOURCE_DIR, TOFU_STAGING_DIR, TOFU_INSTALL_BINDIR, TOFU_INSTALL_SYSCONFDIR,
# TOFU_INSTALL_DOCDIR.
include(${TOFU_SOURCE_DIR}/cmake/InstallLayout.cmake)
tofu_full_install_dir(TOFU_BINDIR_FULL "${CMAKE_INSTALL_PREFIX}" "${TOFU_INSTALL_BINDIR}")
tofu_full_install_dir(TOFU_SYSCONFDIR_FULL "${CMAKE_INSTALL_PREFIX}" "${TOFU_INSTALL_SYSCONFDIR}")
tofu_full_install_dir(TOFU_DOCDIR_FULL "${CMAKE_INSTALL_PREFIX}" "${TOFU_INSTALL_DOCDIR}")

# One staging folder per destination, so installs to several prefixes at once do not share files.
string(MD5 destination "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(staging "${TOFU_STAGING_DIR}/${destination}")
configure_file(${TOFU_SOURCE_DIR}/packaging/tofuhop-services.service.in ${staging}/tofuhop-services.service @ONLY)
configure_file(${TOFU_SOURCE_DIR}/packaging/tofuhop-services.default.in ${staging}/tofuhop-services @ONLY)

file(INSTALL ${staging}/tofuhop-services.service DESTINATION "${CMAKE_INSTALL_PREFIX}/lib/systemd/system")
file(INSTALL ${staging}/tofuhop-services DESTINATION "${TOFU_SYSCONFDIR_FULL}/default")
file(INSTALL ${TOFU_SOURCE_DIR}/server/config/default-config.json DESTINATION "${TOFU_SYSCONFDIR_FULL}/tofuhop"
     RENAME services-config.json)
