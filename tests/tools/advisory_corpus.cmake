# Runs aircooler-size --report on every case file of a folder, one file a run,
# and fails when a run ends by a signal (a crash, or the checked build's abort
# on a search that differs from the plain enumeration) rather than with an
# exit status of 0, 1 or 2:
#   cmake -DTOOL=... -DCASES=folder -P advisory_corpus.cmake
file(GLOB cases "${CASES}/*.json")
list(LENGTH cases count)
if(count EQUAL 0)
  message(FATAL_ERROR "no case files in ${CASES}")
endif()
foreach(case IN LISTS cases)
  execute_process(COMMAND ${TOOL} --report ${case} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT status MATCHES "^[012]$")
    message(FATAL_ERROR "aircooler-size --report ${case}: ${status}\n${err}")
  endif()
endforeach()
message(STATUS "${count} case files run")
