# Runs the configure-time Qt check on FOLDER (cmake -P); EXCEPT names the folder's Qt
# backend subfolder. Fails exactly when the check refuses the folder.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/KorvaneTargets.cmake)
if(EXCEPT)
  korvane_forbid_qt(${FOLDER} EXCEPT ${EXCEPT})
else()
  korvane_forbid_qt(${FOLDER})
endif()
