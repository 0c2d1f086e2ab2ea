# Damages a copy of a generated game folder and expects the checker to name
# each fault: a truncated model, a texture that only a model's material names,
# a face of the water turned upside down, a water layer whose slide ends
# before the loop, a whirlpool animation that names no frame, a cut-off video
# and a sound bank with only its first word.
# Run with -DCHECKER=... -DSOURCE=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(COPY ${SOURCE}/ DESTINATION ${WORK})
file(READ ${WORK}/Models/mine.x text LIMIT 2000)
file(WRITE ${WORK}/Models/mine.x "${text}")
file(REMOVE ${WORK}/Textures/water_tex.dds)
file(WRITE ${WORK}/Intro.avi "RIFF")
file(READ ${WORK}/Models/water01.x text)
string(REPLACE "3;0,9,1;" "3;0,1,9;" text "${text}")
string(REPLACE "115200;3;0.000000,0.000000,-480.000000" "57600;3;0.000000,0.000000,-480.000000"
       text "${text}")
file(WRITE ${WORK}/Models/water01.x "${text}")
file(READ ${WORK}/Models/whirlpool_mesha.x text)
string(REPLACE "{ whirlpool_eye }" "{ whirlpool_iris }" text "${text}")
file(WRITE ${WORK}/Models/whirlpool_mesha.x "${text}")
file(WRITE ${WORK}/Audio/Keelar.xsb "SDBK, but nothing of a sound bank after it")
execute_process(COMMAND ${CHECKER} ${WORK} RESULT_VARIABLE result ERROR_VARIABLE report)
foreach(expected "Models/mine.x: " "Textures/water_tex.dds: missing"
                 "Models/water01.x: mesh 'water_surface_mesh0' face 0 is wound against its normals"
                 "Models/water01.x: animation 'water_crests_slide' ends at tick 57600"
                 "Models/whirlpool_mesha.x: animation 'whirlpool_eye_spin' names no frame"
                 "Intro.avi: not an AVI file" "Audio/Keelar.xsb: has content version")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the checker did not report '${expected}':\n${report}")
  endif()
endforeach()
if(result EQUAL 0)
  message(FATAL_ERROR "the checker passed a damaged folder")
endif()
