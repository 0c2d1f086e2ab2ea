# Makes the Debian packages of the build and checks them as a distribution
# would: lintian finds no error and no warning; the version sorts before the
# release it leads to and is the changelog's newest; the game depends on its
# data at that version and on what a headless run needs.
# Run with -DCPACK=... -DBUILD=... -DWORK=... -DVERSION=... -DCHANGELOG=...
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(fail what)
  message(FATAL_ERROR "${what}")
endfunction()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    fail("${what} failed (${result}):\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

run("cpack" ${CPACK} -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake)
file(GLOB packages ${WORK}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 2)
  fail("cpack made ${count} packages, not keelar and keelar-data: ${packages}")
endif()
set(game ${WORK}/keelar_${VERSION}_amd64.deb)
set(data ${WORK}/keelar-data_${VERSION}_all.deb)
foreach(package ${game} ${data})
  if(NOT EXISTS ${package})
    fail("no ${package} among ${packages}")
  endif()
endforeach()

# Info and pedantic tags are printed for the record; each one that stays is
# accounted for in the packaging's notes.
run("lintian" lintian --fail-on error,warning --info --pedantic --no-tag-display-limit
    ${packages})
message("${out}")

string(REGEX REPLACE "~.*" "" release "${VERSION}")
run("dpkg --compare-versions" dpkg --compare-versions ${VERSION} lt ${release})
run("dpkg-parsechangelog" dpkg-parsechangelog -l ${CHANGELOG} -S Version)
string(STRIP "${out}" newest)
if(NOT newest STREQUAL VERSION)
  fail("the changelog's newest entry is ${newest}, the packages' version ${VERSION}")
endif()
run("dpkg-deb" dpkg-deb --field ${game} Version Depends Section Maintainer)
foreach(wanted "Version: ${VERSION}" "keelar-data (= ${VERSION})" "libegl1" "libgl1-mesa-dri"
               "Section: games" "Maintainer: Keelar developers <")
  string(FIND "${out}" "${wanted}" at)
  if(at LESS 0)
    fail("the game's package lacks '${wanted}':\n${out}")
  endif()
endforeach()
