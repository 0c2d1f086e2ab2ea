# Generates the game data a second time and expects every file to come out
# byte for byte as in the first folder, with none missing or extra.
# Run with -DGENERATOR=... -DFIRST=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${GENERATOR} ${WORK} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the second generation failed")
endif()
execute_process(COMMAND diff --recursive --brief ${FIRST} ${WORK}
                RESULT_VARIABLE different OUTPUT_VARIABLE report)
if(NOT different EQUAL 0)
  message(FATAL_ERROR "two generations differ:\n${report}")
endif()
