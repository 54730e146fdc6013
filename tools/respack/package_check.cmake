# Keeps the build's data.dat what respack made of its folder. MODE=record notes the package's
# SHA-256 beside it after a pack; MODE=check (every build) packs the folder again when the file
# no longer has that sum, for example after it was damaged or edited by hand.
#   cmake -DMODE=record|check -DPACKAGE=... -DSUM=... [-DRESPACK=... -DFOLDER=... -DTIME=...] -P package_check.cmake
if(MODE STREQUAL "record")
  file(SHA256 "${PACKAGE}" sum)
  file(WRITE "${SUM}" "${sum}\n")
  return()
endif()

set(expected "")
if(EXISTS "${SUM}")
  file(STRINGS "${SUM}" expected LIMIT_COUNT 1)
endif()
set(actual "")
if(EXISTS "${PACKAGE}")
  file(SHA256 "${PACKAGE}" actual)
endif()
if(NOT actual STREQUAL "" AND actual STREQUAL expected)
  return()
endif()
message(STATUS "${PACKAGE} does not match what was packed; packing ${FOLDER} again")
execute_process(COMMAND "${RESPACK}" --time "${TIME}" "${FOLDER}" "${PACKAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "respack could not pack ${FOLDER} into ${PACKAGE} (${rc})")
endif()
file(SHA256 "${PACKAGE}" sum)
file(WRITE "${SUM}" "${sum}\n")
