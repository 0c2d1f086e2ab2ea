# The game's working directory: the hand-written data copied next to what the
# generator makes. Everything here is build output.
set(KEELAR_GAME_DIR ${CMAKE_BINARY_DIR}/game)
add_custom_target(gamedata ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data ${KEELAR_GAME_DIR}
  COMMENT "Laying out the game folder"
  VERBATIM)
