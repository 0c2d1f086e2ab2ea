# Generates the game data a second time and expects every file to come out
# byte for byte as in the first folder, with none missing or extra.
# Run with -DGENERATOR=... -DFIRST=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the second generation failed")
endif()
file(GLOB_RECURSE first RELATIVE ${FIRST} ${FIRST}/*)
file(GLOB_RECURSE second RELATIVE ${WORK} ${WORK}/*)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the two generations made different files:\n${first}\n${second}")
endif()
foreach(name ${first})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${FIRST}/${name} ${WORK}/${name}
                  RESULT_VARIABLE different)
  if(NOT different EQUAL 0)
    message(FATAL_ERROR "${name} differs between two generations")
  endif()
endforeach()
