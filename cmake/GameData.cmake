# The game's working directory: what the generator makes next to the
# hand-written data copied from data/. Everything here is build output.
set(KEELAR_GAME_DIR ${CMAKE_BINARY_DIR}/game)
# The window icon's pictures as an icon theme's PNG files, for installing.
set(KEELAR_ICON_THEME_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(KEELAR_GAMEDATA_DIR ${CMAKE_SOURCE_DIR}/tools/gamedata)

# The names the game asks for, shared by the generator and its checker.
add_library(keelar_gamedata_names STATIC ${KEELAR_GAMEDATA_DIR}/asset_names.cpp)
# The catalogue it lists the names from is a header of the game's.
target_include_directories(keelar_gamedata_names PUBLIC ${KEELAR_GAMEDATA_DIR} ${CMAKE_SOURCE_DIR}/src)

# The sound bank writer, shared with the seeds of the banks' fuzz target.
set(KEELAR_GAMEDATA_BANK_SOURCES ${KEELAR_GAMEDATA_DIR}/bank_writer.cpp
    ${KEELAR_GAMEDATA_DIR}/adpcm_encoder.cpp ${KEELAR_GAMEDATA_DIR}/global_settings_writer.cpp
    ${KEELAR_GAMEDATA_DIR}/output_file.cpp)
add_library(keelar_gamedata_banks STATIC ${KEELAR_GAMEDATA_BANK_SOURCES})
target_include_directories(keelar_gamedata_banks PUBLIC ${KEELAR_GAMEDATA_DIR})
target_link_libraries(keelar_gamedata_banks PUBLIC keelar_platform_files)

# The themes, which the tests render too.
file(GLOB KEELAR_GAMEDATA_MUSIC_SOURCES CONFIGURE_DEPENDS ${KEELAR_GAMEDATA_DIR}/music/*.cpp)
add_library(keelar_gamedata_music STATIC ${KEELAR_GAMEDATA_MUSIC_SOURCES})
target_include_directories(keelar_gamedata_music PUBLIC ${KEELAR_GAMEDATA_DIR})
target_link_libraries(keelar_gamedata_music PUBLIC keelar_platform_files)

# The video writer, which the tests use to make videos of their own.
add_library(keelar_avi_writer STATIC ${KEELAR_GAMEDATA_DIR}/avi_writer.cpp)
target_include_directories(keelar_avi_writer PUBLIC ${KEELAR_GAMEDATA_DIR})
target_link_libraries(keelar_avi_writer PUBLIC PkgConfig::FFMPEG)

file(GLOB KEELAR_GAMEDATA_SOURCES CONFIGURE_DEPENDS ${KEELAR_GAMEDATA_DIR}/*.cpp)
list(REMOVE_ITEM KEELAR_GAMEDATA_SOURCES ${KEELAR_GAMEDATA_DIR}/asset_names.cpp
     ${KEELAR_GAMEDATA_BANK_SOURCES} ${KEELAR_GAMEDATA_DIR}/avi_writer.cpp)
add_executable(keelar-gamedata ${KEELAR_GAMEDATA_SOURCES})
target_link_libraries(keelar-gamedata PRIVATE keelar_gamedata_names keelar_gamedata_banks
                                              keelar_gamedata_music keelar_formats
                                              keelar_avi_writer PkgConfig::JPEG)
# It draws every picture pixel by pixel and plays every theme sample by sample,
# and it is a test too: unoptimised, as the sanitizer build is, that took 17 s;
# optimised it keeps the sanitizers and takes a few.
foreach(target keelar-gamedata keelar_gamedata_music keelar_gamedata_banks)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O2>)
endforeach()

# Regenerated only when the generator changes; the stamps live in the output
# folders so that removing either folder brings the data back.
set(KEELAR_GAMEDATA_STAMP ${KEELAR_GAME_DIR}/.generated)
set(KEELAR_ICON_THEME_STAMP ${KEELAR_ICON_THEME_DIR}/.generated)
add_custom_command(OUTPUT ${KEELAR_GAMEDATA_STAMP} ${KEELAR_ICON_THEME_STAMP}
  COMMAND keelar-gamedata ${KEELAR_GAME_DIR} ${KEELAR_ICON_THEME_DIR} ${KEELAR_APP_ID}
  COMMAND ${CMAKE_COMMAND} -E touch ${KEELAR_GAMEDATA_STAMP} ${KEELAR_ICON_THEME_STAMP}
  DEPENDS keelar-gamedata
  COMMENT "Generating the game's models, textures, intro, icon and sound banks"
  VERBATIM)

add_custom_target(gamedata ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${KEELAR_GAME_DIR}
  DEPENDS ${KEELAR_GAMEDATA_STAMP} ${KEELAR_ICON_THEME_STAMP}
  COMMENT "Laying out the game folder"
  VERBATIM)

if(KEELAR_TESTS)
  # The check reads every file as the game does, and its stages with the level rules.
  add_library(keelar_gamedata_check STATIC ${KEELAR_GAMEDATA_DIR}/check/folder_check.cpp)
  target_include_directories(keelar_gamedata_check PUBLIC ${KEELAR_GAMEDATA_DIR})
  target_link_libraries(keelar_gamedata_check PUBLIC keelar_gamedata_names keelar_levels)
  add_executable(keelar-gamedata-check ${KEELAR_GAMEDATA_DIR}/check/check_main.cpp)
  target_link_libraries(keelar-gamedata-check PRIVATE keelar_gamedata_check)

  enable_testing()
  set(KEELAR_GAMEDATA_TEST_DIR ${CMAKE_BINARY_DIR}/gamedata-test)
  # Generated into an emptied folder, so nothing left from an earlier run can
  # stand in for a file the generator no longer makes.
  add_test(NAME gamedata_clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${KEELAR_GAMEDATA_TEST_DIR})
  set_tests_properties(gamedata_clean PROPERTIES FIXTURES_SETUP gamedata_clean)
  add_test(NAME gamedata_generate COMMAND keelar-gamedata ${KEELAR_GAMEDATA_TEST_DIR})
  set_tests_properties(gamedata_generate PROPERTIES FIXTURES_REQUIRED gamedata_clean
                                                    FIXTURES_SETUP gamedata)
  # What was generated beside the hand-written data, as the game folder holds them.
  set(KEELAR_GAMEDATA_FULL_DIR ${CMAKE_BINARY_DIR}/gamedata-full)
  add_test(NAME gamedata_lay_out
           COMMAND ${CMAKE_COMMAND} -E copy_directory ${KEELAR_GAMEDATA_TEST_DIR}
                   ${CMAKE_SOURCE_DIR}/data ${KEELAR_GAMEDATA_FULL_DIR})
  set_tests_properties(gamedata_lay_out PROPERTIES FIXTURES_REQUIRED gamedata
                                                   FIXTURES_SETUP gamedata_full)
  add_test(NAME gamedata_complete COMMAND keelar-gamedata-check ${KEELAR_GAMEDATA_FULL_DIR})
  set_tests_properties(gamedata_complete PROPERTIES FIXTURES_REQUIRED gamedata_full)
  # The build's own run of the generator made the game folder: a second run writes
  # the same bytes.
  foreach(bank Keelar.xwb Keelar.xsb)
    add_test(NAME gamedata_repeats_${bank}
             COMMAND ${CMAKE_COMMAND} -E compare_files ${KEELAR_GAME_DIR}/Audio/${bank}
                     ${KEELAR_GAMEDATA_TEST_DIR}/Audio/${bank})
    set_tests_properties(gamedata_repeats_${bank} PROPERTIES FIXTURES_REQUIRED gamedata)
  endforeach()
  # The check must notice what is missing or damaged.
  add_test(NAME gamedata_check_refuses_empty_folder
           COMMAND keelar-gamedata-check ${CMAKE_BINARY_DIR}/gamedata-empty)
  set_tests_properties(gamedata_check_refuses_empty_folder PROPERTIES
                       PASS_REGULAR_EXPRESSION "Models/sea_bed.x: missing")
  add_test(NAME gamedata_check_names_damaged_files
           COMMAND ${CMAKE_COMMAND} -DCHECKER=$<TARGET_FILE:keelar-gamedata-check>
                   -DSOURCE=${KEELAR_GAMEDATA_FULL_DIR} -DWORK=${CMAKE_BINARY_DIR}/gamedata-damaged
                   -P ${KEELAR_GAMEDATA_DIR}/check/damaged_folder_test.cmake)
  set_tests_properties(gamedata_check_names_damaged_files PROPERTIES
                       FIXTURES_REQUIRED gamedata_full)
  # Whether two generations agree needs no sanitizer, under which a third
  # generation would take the better part of half a minute.
  if(NOT KEELAR_SANITIZE)
    add_test(NAME gamedata_identical_twice
             COMMAND ${CMAKE_COMMAND} -DGENERATOR=$<TARGET_FILE:keelar-gamedata>
                     -DFIRST=${KEELAR_GAMEDATA_TEST_DIR} -DWORK=${CMAKE_BINARY_DIR}/gamedata-again
                     -P ${KEELAR_GAMEDATA_DIR}/check/generated_twice_test.cmake)
    set_tests_properties(gamedata_identical_twice PROPERTIES FIXTURES_REQUIRED gamedata)
  endif()
endif()
