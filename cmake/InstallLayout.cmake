# Where an install puts the game, as a distribution puts its games: the game in
# games/, its game folder in share/games/keelar/, and the developer's tools
# apart, in lib/keelar/, out of the players' PATH.
include(GNUInstallDirs)

set(KEELAR_INSTALL_GAMESDIR games)
set(KEELAR_INSTALL_TOOLSDIR lib/keelar)
set(KEELAR_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/keelar)

# The programs find the installed game folder from where they live, so a moved
# prefix keeps working.
foreach(programs GAMES TOOLS)
  file(RELATIVE_PATH KEELAR_DATA_FROM_${programs}
       ${CMAKE_INSTALL_PREFIX}/${KEELAR_INSTALL_${programs}DIR}
       ${CMAKE_INSTALL_PREFIX}/${KEELAR_INSTALL_DATADIR})
endforeach()
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/app/build_facts.cpp APPEND PROPERTY
             COMPILE_DEFINITIONS KEELAR_VERSION="${KEELAR_VERSION}"
                                 KEELAR_APP_ID="${KEELAR_APP_ID}"
                                 KEELAR_DATA_FROM_GAMES="${KEELAR_DATA_FROM_GAMES}"
                                 KEELAR_DATA_FROM_TOOLS="${KEELAR_DATA_FROM_TOOLS}")
