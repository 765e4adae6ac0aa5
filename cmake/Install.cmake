# What `cmake --install` lays out under any prefix (GNUInstallDirs):
#   bin/tofuhop, bin/tofuhop-services
#   share/tofuhop/assets, data, AudioClip          the art and skeletons, the tables, the synthesized sounds
#   share/applications, share/metainfo, share/icons/hicolor   the desktop entry, its metainfo and icons
#   share/doc/tofuhop                               the README and the services' README
#   lib/systemd/system/tofuhop-services.service     the backend as a service, not enabled
#   <etc>/default/tofuhop-services, <etc>/tofuhop/services-config.json   its settings
# where <etc> is /etc for the /usr prefix and <prefix>/etc otherwise.
include(${PROJECT_SOURCE_DIR}/cmake/InstallLayout.cmake)

install(TARGETS tofuhop tofuhop-services RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${TOFU_INSTALL_RESOURCEDIR}/assets
        PATTERN generator EXCLUDE PATTERN README.md EXCLUDE)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${TOFU_INSTALL_RESOURCEDIR}/data)
install(DIRECTORY ${PROJECT_BINARY_DIR}/AudioClip/ DESTINATION ${TOFU_INSTALL_RESOURCEDIR}/AudioClip)

configure_file(${PROJECT_SOURCE_DIR}/packaging/${TOFU_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${TOFU_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TOFU_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${TOFU_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TOFU_ICON_DIR}/${TOFU_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TOFU_ICON_SIZES)
  install(FILES ${TOFU_ICON_DIR}/${TOFU_APP_ID}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TOFU_APP_ID}.png)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/server/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME services.md)

# The service's files name the paths of the prefix installed to, so they are written at install time.
install(CODE "
  set(TOFU_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(TOFU_STAGING_DIR \"${PROJECT_BINARY_DIR}/packaging/service\")
  set(TOFU_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(TOFU_INSTALL_SYSCONFDIR \"${CMAKE_INSTALL_SYSCONFDIR}\")
  set(TOFU_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
")
install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/InstallServiceFiles.cmake)
