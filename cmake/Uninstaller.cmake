# What undoes a `cmake --install` exactly. The install's first step notes
# which of the folders it may make are there already; its last writes
# lib/keelar/uninstall, a script that removes every file the install put there
# and the folders it made, then itself. Installing again keeps what an earlier
# install made. The packages leave both steps out: dpkg removes what it
# installed.
set(KEELAR_UNINSTALLER ${KEELAR_INSTALL_TOOLSDIR}/uninstall)

# Before the first install rule; the folders (relative to the prefix) that the
# install puts files in or below.
function(keelar_uninstaller_begin)
  install(CODE "set(KEELAR_UNINSTALL_ROOTS \"${ARGN}\")
set(KEELAR_UNINSTALLER \"${KEELAR_UNINSTALLER}\")
set(KEELAR_VERSION \"${KEELAR_VERSION}\")" COMPONENT uninstall)
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/uninstaller_before.cmake COMPONENT uninstall)
endfunction()

# After the last.
function(keelar_uninstaller_end)
  install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/uninstaller_after.cmake COMPONENT uninstall)
endfunction()
