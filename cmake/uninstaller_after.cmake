# The last step of an install (Uninstaller.cmake): the uninstaller, with every
# file installed and every folder made, now or by an earlier install.
cmake_policy(VERSION 3.25)
set(keelar_uninstaller "${keelar_prefix}/${KEELAR_UNINSTALLER}")
# The uninstaller goes last of the files, before the folders.
set(files "")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES KEELAR_FILES_EARLIER)
  cmake_path(SET file NORMALIZE "${file}")
  list(APPEND files "${file}")
endforeach()
list(REMOVE_ITEM files "${keelar_uninstaller}")
list(REMOVE_DUPLICATES files)
list(APPEND files "${keelar_uninstaller}")
set(made ${KEELAR_FOLDERS_EARLIER})
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(FIND "${folder}/" "${keelar_prefix}/" at)
  while(at EQUAL 0 AND NOT folder STREQUAL keelar_prefix AND NOT folder STREQUAL "/")
    if(NOT folder IN_LIST KEELAR_FOLDERS_BEFORE)
      list(APPEND made "${folder}")
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
list(REMOVE_DUPLICATES made)
# A folder's own folders sort after it: removed in reverse, they go first.
list(SORT made ORDER DESCENDING)

# The paths as they will be once in place, without DESTDIR.
string(LENGTH "$ENV{DESTDIR}" staging)
set(script "#!/bin/sh
# Written by `cmake --install` of Keelar ${KEELAR_VERSION}: removes every file
# that install put under ${CMAKE_INSTALL_PREFIX} and the folders it made, then
# itself. A folder that holds anything else stays.
set -u
while IFS= read -r path; do rm -f -- \"$path\"; done <<'FILES'
")
foreach(file IN LISTS files)
  string(SUBSTRING "${file}" ${staging} -1 file)
  string(APPEND script "${file}\n")
endforeach()
string(APPEND script "FILES
while IFS= read -r path; do rmdir -- \"$path\" 2>/dev/null || true; done <<'FOLDERS'
")
foreach(folder IN LISTS made)
  string(SUBSTRING "${folder}" ${staging} -1 folder)
  string(APPEND script "${folder}\n")
endforeach()
string(APPEND script "FOLDERS\n")
message(STATUS "Installing: ${keelar_uninstaller}")
file(WRITE "${keelar_uninstaller}" "${script}")
file(CHMOD "${keelar_uninstaller}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${keelar_uninstaller}")
