# `cmake --install` and the Debian packages, two components: "game" is the
# package keelar (the programs, their manual pages, the desktop entry with its
# icons, the AppStream metainfo) and "data" the package keelar-data (the game
# folder, the same on every architecture). An install of all components also
# writes the uninstaller (Uninstaller.cmake).
set(KEELAR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
set(KEELAR_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc)

include(cmake/Uninstaller.cmake)
keelar_uninstaller_begin(${KEELAR_INSTALL_GAMESDIR} ${KEELAR_INSTALL_TOOLSDIR}
                         ${KEELAR_INSTALL_DATADIR} ${CMAKE_INSTALL_DATADIR}/applications
                         ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_DATADIR}/icons/hicolor
                         ${CMAKE_INSTALL_MANDIR}/man6 ${KEELAR_DOCDIR}/keelar
                         ${KEELAR_DOCDIR}/keelar-data)

install(TARGETS keelar RUNTIME DESTINATION ${KEELAR_INSTALL_GAMESDIR} COMPONENT game)
install(TARGETS keelar-run RUNTIME DESTINATION ${KEELAR_INSTALL_TOOLSDIR} COMPONENT game)
include(cmake/Manuals.cmake)

# The game folder as the build lays it out; what runs leave in it (the log,
# dumps, screenshots, scripts) stays out, and so does the generator's stamp.
install(DIRECTORY ${KEELAR_GAME_DIR}/Models ${KEELAR_GAME_DIR}/Textures ${KEELAR_GAME_DIR}/World
        DESTINATION ${KEELAR_INSTALL_DATADIR} COMPONENT data)
install(DIRECTORY ${KEELAR_GAME_DIR}/Audio DESTINATION ${KEELAR_INSTALL_DATADIR} COMPONENT data
        OPTIONAL)
install(FILES ${KEELAR_GAME_DIR}/Intro.avi ${KEELAR_GAME_DIR}/Keelar.ico
              ${KEELAR_GAME_DIR}/log.css
        DESTINATION ${KEELAR_INSTALL_DATADIR} COMPONENT data)

install(FILES ${KEELAR_PACKAGING_DIR}/${KEELAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
include(cmake/Metainfo.cmake)
install(FILES ${KEELAR_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${KEELAR_ICON_THEME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        COMPONENT game PATTERN .generated EXCLUDE)

# Each package's licence and changelog, the latter packed as Debian wants it.
set(KEELAR_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_command(OUTPUT ${KEELAR_CHANGELOG}
  COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${KEELAR_PACKAGING_DIR}/changelog
          ${KEELAR_CHANGELOG}
  DEPENDS ${KEELAR_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${KEELAR_CHANGELOG})
foreach(package keelar keelar-data)
  if(package STREQUAL keelar)
    set(component game)
  else()
    set(component data)
  endif()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${KEELAR_DOCDIR}/${package}
          RENAME copyright COMPONENT ${component})
  install(FILES ${KEELAR_CHANGELOG} DESTINATION ${KEELAR_DOCDIR}/${package}
          COMPONENT ${component})
endforeach()

keelar_uninstaller_end()

# `cpack -G DEB` in the build folder makes both packages, at the game's own
# version (the one its window title shows, "Keelar v0.6b") written as Debian
# orders versions: 0.6~b comes before 0.6 and every later release.
string(REGEX REPLACE "^([0-9.]+)([a-z].*)$" "\\1~\\2" KEELAR_PACKAGE_VERSION "${KEELAR_VERSION}")
set(CPACK_PACKAGE_NAME keelar)
set(CPACK_PACKAGE_VERSION ${KEELAR_PACKAGE_VERSION})
set(CPACK_PACKAGE_VENDOR "The Keelar developers")
set(CPACK_PACKAGE_CONTACT "Keelar developers <maintainers@keelar.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL ${KEELAR_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_NAME keelar)
# The game's library dependencies come from dpkg-shlibdeps. Named besides: its
# data at the same version, the font the game asks fontconfig for, and what SDL
# and libepoxy open at run time, which the scan cannot see: the OpenGL and EGL
# libraries (EGL draws a headless run) and Mesa's drivers, software rendering
# among them.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS
    "keelar-data (= ${KEELAR_PACKAGE_VERSION}), fonts-liberation, libgl1, libegl1, libgl1-mesa-dri")
file(READ ${KEELAR_PACKAGING_DIR}/keelar.description CPACK_DEBIAN_GAME_DESCRIPTION)
set(CPACK_DEBIAN_DATA_PACKAGE_NAME keelar-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
file(READ ${KEELAR_PACKAGING_DIR}/keelar-data.description CPACK_DEBIAN_DATA_DESCRIPTION)
include(CPack)
