# Desktop install: `cmake --install build [--prefix DIR]` puts the game under
# the prefix:
#   bin/raintree-arcus                      launcher: runs the game in the user's data folder and
#                                           names the pack to it (RAINTREE_PACK), linking nothing there
#   libexec/raintree-arcus/raintree         the game
#   share/raintree-arcus/data.dat           its packed data
#   share/applications/example.raintree_arcus.Game.desktop     menu entry, named by the AppStream id
#   share/metainfo/example.raintree_arcus.Game.metainfo.xml    AppStream metadata
#   share/icons/hicolor/NxN/apps/raintree-arcus.png (48, 128, 256; drawn by assetgen)
include(GNUInstallDirs)

# A distribution with a layout of its own passes the folders (relative to the
# prefix) as cache variables: debian/rules puts the launcher in games/, the
# game in lib/games/raintree-arcus and the pack in share/games/raintree-arcus.
set(RAINTREE_PACKAGE raintree-arcus)
# The AppStream component id (the project's domain reversed); the menu entry
# and the metadata file carry it as their names.
set(RAINTREE_APP_ID example.raintree_arcus.Game)
set(RAINTREE_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/${RAINTREE_PACKAGE}
    CACHE STRING "Folder of the game program, relative to the prefix")
set(RAINTREE_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/${RAINTREE_PACKAGE}
    CACHE STRING "Folder of the packed data, relative to the prefix")

# The launcher finds the game and the pack relative to itself, so the install can move.
file(RELATIVE_PATH RAINTREE_BIN_TO_GAMEDIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${RAINTREE_INSTALL_GAMEDIR})
file(RELATIVE_PATH RAINTREE_BIN_TO_DATADIR /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${RAINTREE_INSTALL_DATADIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/raintree-arcus.in ${CMAKE_BINARY_DIR}/packaging/${RAINTREE_PACKAGE} @ONLY)

install(TARGETS raintree RUNTIME DESTINATION ${RAINTREE_INSTALL_GAMEDIR})
install(FILES ${RAINTREE_RUN_DIR}/data.dat DESTINATION ${RAINTREE_INSTALL_DATADIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/${RAINTREE_PACKAGE} DESTINATION ${CMAKE_INSTALL_BINDIR})
# Both carry the catalogs' translations (po/CMakeLists.txt makes them from the .in templates).
install(FILES ${RAINTREE_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RAINTREE_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 128 256)
  install(FILES ${RAINTREE_DATA_DIR}/icons/${RAINTREE_PACKAGE}-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${RAINTREE_PACKAGE}.png)
endforeach()
