# Damages a copy of a generated game folder and expects the checker to name
# each fault: a truncated model, a texture that only a model's material names,
# a face of the water turned upside down, and a cut-off video.
# Run with -DCHECKER=... -DSOURCE=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK})
file(READ ${WORK}/Models/mine.x text LIMIT 2000)
file(WRITE ${WORK}/Models/mine.x "${text}")
file(REMOVE ${WORK}/Textures/water_tex.dds)
file(WRITE ${WORK}/Intro.avi "RIFF")
file(READ ${WORK}/Models/water01.x text)
string(REPLACE "3;0,5,1;" "3;0,1,5;" text "${text}")
file(WRITE ${WORK}/Models/water01.x "${text}")
execute_process(COMMAND ${CHECKER} ${WORK} RESULT_VARIABLE result ERROR_VARIABLE report)
foreach(expected "Models/mine.x: " "Textures/water_tex.dds: missing"
                 "Models/water01.x: mesh 'water01_mesh0' face 0 is wound against its normals"
                 "Intro.avi: not an AVI file")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not report '${expected}':\n${report}")
  endif()
endforeach()
if(result EQUAL 0)
  message(FATAL_ERROR "the checker passed a damaged folder")
endif()
