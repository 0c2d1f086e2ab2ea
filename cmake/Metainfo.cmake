# The AppStream metainfo, made at build time: its newest release comes from the
# changelog, its screenshots are taken by keelar-run from the built game, to be
# published at the URLs it names (build/screenshots/).
set(KEELAR_SCREENSHOT_DIR ${CMAKE_BINARY_DIR}/screenshots)
set(KEELAR_METAINFO ${CMAKE_BINARY_DIR}/packaging/${KEELAR_APP_ID}.metainfo.xml)
# Each shot: its name, the virtual second it is taken at and its caption.
set(shots "menu=6.9=The main menu"
          "start=7.4=The start screen, where both players get ready"
          "game=12.3=Two ships under way among the islands, firing their broadsides")
set(outputs "")
set(shot_options "")
set(captions "")
foreach(shot IN LISTS shots)
  string(REPLACE "=" ";" parts "${shot}")
  list(GET parts 0 name)
  list(GET parts 1 second)
  list(GET parts 2 caption)
  list(APPEND outputs ${KEELAR_SCREENSHOT_DIR}/${name}.png)
  list(APPEND shot_options --shot-at ${second}:${KEELAR_SCREENSHOT_DIR}/${name}.png)
  list(APPEND captions "${name}=${caption}")
endforeach()
file(MAKE_DIRECTORY ${KEELAR_SCREENSHOT_DIR})
# A sanitizer build's runner knows the system libraries' leaks as the tests do.
add_custom_command(OUTPUT ${outputs}
  COMMAND ${CMAKE_COMMAND} -E env
          LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
          $<TARGET_FILE:keelar-run> ${KEELAR_PACKAGING_DIR}/screenshots.txt --data ${KEELAR_GAME_DIR} --until 13
          --no-draw
          ${shot_options}
  DEPENDS keelar-run gamedata ${KEELAR_PACKAGING_DIR}/screenshots.txt
  COMMENT "Taking the metainfo's screenshots"
  VERBATIM)
add_custom_command(OUTPUT ${KEELAR_METAINFO}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${KEELAR_PACKAGING_DIR}/${KEELAR_APP_ID}.metainfo.xml.in
          -DOUTPUT=${KEELAR_METAINFO} -DCHANGELOG=${KEELAR_PACKAGING_DIR}/changelog
          "-DSHOTS=${captions}" -DSHOT_FOLDER=${KEELAR_SCREENSHOT_DIR}
          -DSHOT_URL=${KEELAR_HOMEPAGE}screenshots/${KEELAR_VERSION}/
          -DKEELAR_APP_ID=${KEELAR_APP_ID} -DKEELAR_HOMEPAGE=${KEELAR_HOMEPAGE}
          -DKEELAR_BUGTRACKER=${KEELAR_BUGTRACKER}
          -P ${CMAKE_SOURCE_DIR}/cmake/write_metainfo.cmake
  DEPENDS ${outputs} ${KEELAR_PACKAGING_DIR}/${KEELAR_APP_ID}.metainfo.xml.in
          ${KEELAR_PACKAGING_DIR}/changelog ${CMAKE_SOURCE_DIR}/cmake/write_metainfo.cmake
  COMMENT "Writing the AppStream metainfo"
  VERBATIM)
add_custom_target(metainfo ALL DEPENDS ${KEELAR_METAINFO})
