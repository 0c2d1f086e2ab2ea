# `cmake --install` and the Debian package: the two programs, the game folder,
# the desktop entry with its icons, the AppStream metainfo and the licence.
set(KEELAR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS keelar RUNTIME DESTINATION ${KEELAR_INSTALL_GAMESDIR})
install(TARGETS keelar-run RUNTIME DESTINATION ${KEELAR_INSTALL_TOOLSDIR})

# The game folder as the build lays it out; what runs leave in it (the log,
# dumps, screenshots, scripts) stays out, and so does the generator's stamp.
install(DIRECTORY ${KEELAR_GAME_DIR}/Models ${KEELAR_GAME_DIR}/Textures ${KEELAR_GAME_DIR}/World
        DESTINATION ${KEELAR_INSTALL_DATADIR})
install(DIRECTORY ${KEELAR_GAME_DIR}/Audio DESTINATION ${KEELAR_INSTALL_DATADIR} OPTIONAL)
install(FILES ${KEELAR_GAME_DIR}/Intro.avi ${KEELAR_GAME_DIR}/Keelar.ico
              ${KEELAR_GAME_DIR}/log.css
        DESTINATION ${KEELAR_INSTALL_DATADIR})

install(FILES ${KEELAR_PACKAGING_DIR}/${KEELAR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KEELAR_PACKAGING_DIR}/${KEELAR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${KEELAR_ICON_THEME_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
        PATTERN .generated EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/keelar
        RENAME copyright)

# `cpack -G DEB` in the build folder. The library dependencies come from
# dpkg-shlibdeps. Named besides: the font the game asks fontconfig for, and
# the OpenGL library that SDL and libepoxy open at run time, which brings
# Mesa's drivers with it and which the scan cannot see.
set(CPACK_PACKAGE_NAME keelar)
set(CPACK_PACKAGE_VERSION ${KEELAR_VERSION})
set(CPACK_PACKAGE_VENDOR "The Keelar developers")
set(CPACK_PACKAGE_CONTACT "The Keelar developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "naval action game for two players on one screen")
set(CPACK_PACKAGE_DESCRIPTION "Two players share one screen, each sailing a pirate ship over \
a sea of islands: fire broadsides and special weapons, boost and ram, sink enemy ships and \
towers, open the gates their guards keep locked and beat four bosses.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libgl1")
include(CPack)
