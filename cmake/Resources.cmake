# The game's read-only resources: art, skeletons, tables and the synthesized sounds.
# Installed to <datadir>/tofuhop. The build tree mirrors that in <build>/share/tofuhop (links to the
# sources and to the generated clips), so the game finds them the same way in both (engine/ResourceLocator).
set(CMAKE_INSTALL_DOCDIR share/doc/tofuhop CACHE PATH "Documentation (DATAROOTDIR/doc/tofuhop)")
include(GNUInstallDirs)

set(TOFU_RESOURCE_NAME tofuhop)
set(TOFU_RESOURCE_ENVIRONMENT TOFUHOP_DATA_DIR)
set(TOFU_INSTALL_RESOURCEDIR ${CMAKE_INSTALL_DATADIR}/${TOFU_RESOURCE_NAME})
# Relative, so the installed tree can move to any prefix.
file(RELATIVE_PATH TOFU_RESOURCE_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/${TOFU_RESOURCE_NAME})
set(TOFU_RESOURCE_IN_BUILD_TREE share/${TOFU_RESOURCE_NAME})

set(TOFU_BUILD_RESOURCE_DIR ${PROJECT_BINARY_DIR}/${TOFU_RESOURCE_IN_BUILD_TREE})
file(MAKE_DIRECTORY ${TOFU_BUILD_RESOURCE_DIR})
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${TOFU_BUILD_RESOURCE_DIR}/assets SYMBOLIC)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${TOFU_BUILD_RESOURCE_DIR}/data SYMBOLIC)
file(CREATE_LINK ${PROJECT_BINARY_DIR}/AudioClip ${TOFU_BUILD_RESOURCE_DIR}/AudioClip SYMBOLIC)

# Desktop integration: the application's id names its desktop entry, icon and metainfo.
set(TOFU_APP_ID studio.tofu.hop)
set(TOFU_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(TOFU_ICON_SIZES 48 128 256)
