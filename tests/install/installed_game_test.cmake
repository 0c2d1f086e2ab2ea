# Installs the build into a prefix of its own and plays the installed game the
# way a player would: from an unrelated folder, with a home of the test's own.
# Run with -DBUILD=... -DWORK=... -DAPP_ID=... -DVERSION=... -DCHECKER=...
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
set(installed ${prefix}/share/games/keelar)

function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

# A prefix with a folder of its own, which the install adds to and the
# uninstaller must leave as it found it.
file(WRITE ${prefix}/share/applications/other.desktop "[Desktop Entry]\n")
file(MAKE_DIRECTORY ${prefix}/share/icons)
file(GLOB_RECURSE before LIST_DIRECTORIES true RELATIVE ${prefix} ${prefix}/*)

# Installed twice, as an upgrade would: the second install keeps what the first
# made to uninstall.
foreach(time first second)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    fail("the ${time} cmake --install failed:\n${err}")
  endif()
endforeach()

# The game where a distribution's games go, the runner apart from it, out of
# the players' PATH.
foreach(file games/keelar lib/keelar/keelar-run share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/16x16/apps/${APP_ID}.png
             share/icons/hicolor/512x512/apps/${APP_ID}.png
             share/icons/hicolor/scalable/apps/${APP_ID}.svg share/man/man6/keelar.6.gz
             share/man/man6/keelar-run.6.gz share/doc/keelar/copyright
             share/doc/keelar-data/changelog.gz share/games/keelar/World/stage1.map
             share/games/keelar/log.css)
  if(NOT EXISTS ${prefix}/${file})
    fail("the install has no ${file}")
  endif()
endforeach()
if(EXISTS ${prefix}/bin)
  fail("the install put programs in bin/, the players' PATH")
endif()
foreach(file .generated log.htm)
  if(EXISTS ${installed}/${file})
    fail("the installed game folder holds the build's ${file}")
  endif()
endforeach()
execute_process(COMMAND ${CHECKER} ${installed} RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("the installed game folder is not complete:\n${err}")
endif()

foreach(program games/keelar lib/keelar/keelar-run)
  get_filename_component(name ${program} NAME)
  execute_process(COMMAND ${prefix}/${program} --version OUTPUT_VARIABLE out
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT out STREQUAL "${name} ${VERSION}\n")
    fail("${name} --version said '${out}' (${result})")
  endif()
endforeach()

# A software centre's catalogue made from the installed tree lists the game
# with its icon.
set(catalogue ${WORK}/catalogue)
execute_process(COMMAND appstreamcli compose --no-net --prefix=/ --origin=keelar
                        --result-root=${catalogue} ${prefix}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("appstreamcli compose failed (${result}):\n${out}${err}")
endif()
execute_process(COMMAND gzip -dc ${catalogue}/share/swcatalog/xml/keelar.xml.gz
                OUTPUT_VARIABLE listed RESULT_VARIABLE result)
foreach(wanted "<id>${APP_ID}</id>" "<icon type=\"cached\" width=\"64\" height=\"64\">")
  string(FIND "${listed}" "${wanted}" at)
  if(NOT result EQUAL 0 OR at LESS 0)
    fail("the composed catalogue lacks ${wanted}:\n${out}${err}${listed}")
  endif()
endforeach()
if(NOT EXISTS ${catalogue}/share/swcatalog/icons/keelar/64x64/${APP_ID}.png)
  fail("the composed catalogue has no 64x64 icon")
endif()

# Through the installed intro (6.5 s), into the game and a second on; the
# leak check stays out of a child process, as for the other end-to-end runs.
set(elsewhere ${WORK}/elsewhere)
file(MAKE_DIRECTORY ${elsewhere})
file(WRITE ${elsewhere}/play.txt "7.20 key tap RETURN\n7.50 key down U\n7.50 key down NUMPAD3\n"
                                 "7.60 key up U\n7.60 key up NUMPAD3\n")
# The runner plays where the game would, but writes its log in a scratch
# folder of its own, under TMPDIR, which it removes again.
set(home ${WORK}/home)
set(scratch ${WORK}/tmp)
file(MAKE_DIRECTORY ${home} ${scratch})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${home} TMPDIR=${scratch}
          ASAN_OPTIONS=detect_leaks=0
          ${prefix}/lib/keelar/keelar-run play.txt --until 8.5 --no-draw --dump end.json
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("the installed keelar-run failed (${result}):\n${err}")
endif()
# Every model, texture and stage came from the installed folder.
if(err MATCHES "cannot open|not loaded|no such file")
  fail("the installed game missed some of its files:\n${err}")
endif()
file(GLOB_RECURSE written LIST_DIRECTORIES true ${home}/* ${scratch}/*)
if(written)
  fail("the installed runner left files in the player's home or its scratch: ${written}")
endif()
if(EXISTS ${elsewhere}/log.htm OR EXISTS ${installed}/log.htm)
  fail("the installed runner wrote its log outside its scratch folder")
endif()
file(READ ${elsewhere}/end.json dump)
string(JSON mode GET "${dump}" mode)
if(NOT mode STREQUAL "game")
  fail("the installed game did not reach the game: mode ${mode}")
endif()

# A player's own first stage, in the per-user folder under XDG_DATA_HOME,
# replaces the installed one; the models it names still come from the
# installed folder, and the player's folder is read, never written.
set(own ${WORK}/data/keelar)
file(WRITE ${own}/world/STAGE1.MAP "[Offset]\n0 0\n\n[Seafloor]\nsea_bed.x\n\n"
                                   "[Islands]\nisland01.x 1300 -900 1140 -1100 1460 -700 0\n\n"
                                   "[Players]\n1234 -567 0\n1334 -567 0\n\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK}/data HOME=${home} ASAN_OPTIONS=detect_leaks=0
          TMPDIR=${scratch} ${prefix}/lib/keelar/keelar-run play.txt --until 8.5 --no-draw
          --dump own.json
  WORKING_DIRECTORY ${elsewhere} RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR err MATCHES "cannot open|not loaded|no such file")
  fail("the installed game with a stage of the player's own failed (${result}):\n${err}")
endif()
file(GLOB_RECURSE owned LIST_DIRECTORIES true RELATIVE ${own} ${own}/*)
if(NOT owned STREQUAL "world;world/STAGE1.MAP")
  fail("the installed runner changed the player's folder: ${owned}")
endif()
file(READ ${elsewhere}/own.json dump)
string(JSON x GET "${dump}" players 0 position 0)
string(JSON z GET "${dump}" players 0 position 2)
if(NOT x GREATER 1200 OR NOT x LESS 1270 OR NOT z GREATER -600 OR NOT z LESS -530)
  fail("player 1 is at (${x}, ${z}), not at the start of the per-user stage")
endif()

# The uninstaller removes what the install put there and the folders it made,
# and nothing else.
execute_process(COMMAND ${prefix}/lib/keelar/uninstall RESULT_VARIABLE result ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  fail("the uninstaller failed (${result}):\n${err}")
endif()
file(GLOB_RECURSE after LIST_DIRECTORIES true RELATIVE ${prefix} ${prefix}/*)
if(NOT after STREQUAL before)
  fail("after the uninstaller the prefix holds\n  ${after}\nnot what it held before\n  ${before}")
endif()
