# The manual pages: help2man turns each program's --help into roff, with the
# sections the help leaves out from docs/man/NAME.h2m.in, and gzip packs them
# as a distribution does.
find_program(KEELAR_HELP2MAN help2man REQUIRED)
set(KEELAR_FULL_DATADIR ${CMAKE_INSTALL_PREFIX}/${KEELAR_INSTALL_DATADIR})
set(KEELAR_FULL_TOOLSDIR ${CMAKE_INSTALL_PREFIX}/${KEELAR_INSTALL_TOOLSDIR})

function(keelar_manual program summary)
  set(folder ${CMAKE_BINARY_DIR}/man)
  set(page ${folder}/${program}.6)
  configure_file(${CMAKE_SOURCE_DIR}/docs/man/${program}.h2m.in ${folder}/${program}.h2m @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${KEELAR_HELP2MAN} --no-info --section=6 --name=${summary}
            --include=${folder}/${program}.h2m --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${folder}/${program}.h2m
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  add_custom_target(manual_${program} ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
endfunction()

keelar_manual(keelar "naval action game for two players on one screen")
keelar_manual(keelar-run "play Keelar headless from an input script")
