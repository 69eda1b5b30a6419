# Runs the Windows test host under Wine.
#   -DMODE=probe      boots the Wine prefix and checks that the host loads
#                     aircooler.dll and finds DoAirCoolerSizing
#   -DMODE=compare    runs every case file (examples/*.json, windows/cases/*.json)
#                     through the Windows host and the native aircooler-size
#                     (-DNATIVE=...); standard output and exit status must agree
#                     exactly
#   -DMODE=applyflag  the bare-area case with applyFlag false, then with the flag
#                     set by the host (from the case file and from --apply): the
#                     module must see the host layer's flag across the DLLs
# Common: -DWINE=... -DHOST=win_test_host.exe -DDEFAULT_PREFIX=... [-DSOURCE=...]
cmake_minimum_required(VERSION 3.20)

if(NOT WINE)
  message(FATAL_ERROR "Wine was not found, so the Windows DLL cannot be tested: "
                      "apt-get install wine64 (scripts/test-windows.sh does), then configure again")
endif()
if("$ENV{WINEPREFIX}" STREQUAL "")
  set(ENV{WINEPREFIX} ${DEFAULT_PREFIX})
endif()

# run_host(<prefix> ARGS...): the Windows host under Wine, from the source
# folder so that case paths are the same relative paths as for the native tool.
function(run_host prefix)
  execute_process(COMMAND ${WINE} ${HOST} ${ARGN}
                  WORKING_DIRECTORY ${SOURCE}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  set(${prefix}_out "${out}" PARENT_SCOPE)
  set(${prefix}_err "${err}" PARENT_SCOPE)
  set(${prefix}_rc "${rc}" PARENT_SCOPE)
endfunction()

# The texts of the JSON array `key` of one output line, as a CMake list.
function(json_texts line key result)
  string(JSON count LENGTH "${line}" ${key})
  set(texts "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON text GET "${line}" ${key} ${i})
      list(APPEND texts "${text}")
    endforeach()
  endif()
  set(${result} "${texts}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "probe")
  get_filename_component(SOURCE ${HOST} DIRECTORY)
  # The first start of a fresh prefix creates it (10 to 60 s).
  execute_process(COMMAND ${WINE} wineboot --init OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Wine could not start (wineboot --init exited with ${rc}) in WINEPREFIX=$ENV{WINEPREFIX}; "
                        "the Windows DLL was not tested.\n${out}${err}")
  endif()
  run_host(probe --probe)
  if(NOT probe_rc EQUAL 0 OR NOT probe_out MATCHES "DoAirCoolerSizing found in aircooler.dll")
    message(FATAL_ERROR "The Windows host did not load aircooler.dll under Wine (exit ${probe_rc}):\n"
                        "${probe_out}${probe_err}")
  endif()
  message(STATUS "${probe_out}")

elseif(MODE STREQUAL "compare")
  if(NOT EXISTS "${NATIVE}")
    message(FATAL_ERROR "The native aircooler-size was not found at ${NATIVE}: build the release preset first "
                        "(scripts/test-windows.sh does) or set AIRCOOLER_NATIVE_SIZE_TOOL")
  endif()
  file(GLOB examples RELATIVE ${SOURCE} ${SOURCE}/examples/*.json)
  file(GLOB cases RELATIVE ${SOURCE} ${SOURCE}/windows/cases/*.json)
  list(SORT examples)
  list(SORT cases)
  set(files ${examples} ${cases})
  list(LENGTH files file_count)
  if(file_count EQUAL 0)
    message(FATAL_ERROR "no case files found under ${SOURCE}")
  endif()

  execute_process(COMMAND ${NATIVE} --json ${files} WORKING_DIRECTORY ${SOURCE}
                  OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err RESULT_VARIABLE native_rc)
  run_host(windows --json ${files})
  if(NOT native_rc MATCHES "^[01]$")
    message(FATAL_ERROR "aircooler-size failed (exit ${native_rc}):\n${native_err}")
  endif()

  # One JSON object per case and line, from both.
  string(REGEX MATCHALL "[^\n]*\n" native_lines "${native_out}")
  string(REGEX MATCHALL "[^\n]*\n" windows_lines "${windows_out}")
  list(LENGTH native_lines native_count)
  list(LENGTH windows_lines windows_count)
  if(NOT native_count EQUAL file_count)
    message(FATAL_ERROR "aircooler-size printed ${native_count} lines for ${file_count} case files")
  endif()

  set(mismatches "")
  foreach(i RANGE 1 ${file_count})
    math(EXPR index "${i} - 1")
    list(GET files ${index} file)
    list(GET native_lines ${index} native_line)
    set(windows_line "(no line)")
    if(index LESS windows_count)
      list(GET windows_lines ${index} windows_line)
    endif()
    if(NOT windows_line STREQUAL native_line)
      string(APPEND mismatches "${file}\n  native:  ${native_line}  windows: ${windows_line}\n")
    endif()
  endforeach()
  if(mismatches OR NOT windows_out STREQUAL native_out OR NOT windows_rc STREQUAL native_rc)
    file(WRITE native.jsonl "${native_out}")
    file(WRITE windows.jsonl "${windows_out}")
    message(FATAL_ERROR "The Windows host under Wine (exit ${windows_rc}) and aircooler-size (exit ${native_rc}) "
                        "disagree; both outputs are in ${CMAKE_CURRENT_BINARY_DIR}/{native,windows}.jsonl\n"
                        "${mismatches}${windows_err}")
  endif()
  message(STATUS "${file_count} cases, identical output: ${files}")

elseif(MODE STREQUAL "applyflag")
  set(case windows/cases/bare-area.json)
  set(applied windows/cases/bare-area-applied.json)
  set(bare_area_message
      "To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.")
  set(bays_warning "Number of Bays shall not be specfied. Specified number of bays are overriden.")
  run_host(plain --json ${case})
  run_host(from_file --json ${applied})
  run_host(from_option --json --apply ${case})
  foreach(run plain from_file from_option)
    if(NOT ${run}_rc MATCHES "^[01]$")
      message(FATAL_ERROR "the Windows host failed on the ${run} run (exit ${${run}_rc}):\n${${run}_err}")
    endif()
    json_texts("${${run}_out}" errors ${run}_errors)
    json_texts("${${run}_out}" warnings ${run}_warnings)
  endforeach()

  # applyFlag false: the driver stays in the bare-area mode and the bay check
  # overrides the given three bays.
  if(NOT bare_area_message IN_LIST plain_errors OR NOT bays_warning IN_LIST plain_warnings)
    message(FATAL_ERROR "with applyFlag false the module did not run the bare-area mode:\n${plain_out}")
  endif()
  # applyFlag true, set in cvxhost.dll by the host: neither the driver nor the
  # bay check of aircooler.dll may act as if it were false.
  foreach(run from_file from_option)
    if(bare_area_message IN_LIST ${run}_errors OR bays_warning IN_LIST ${run}_warnings)
      message(FATAL_ERROR "applyFlag set by the host (${run}) was not seen by the module:\n${${run}_out}")
    endif()
  endforeach()
  message(STATUS "applyFlag false:\n${plain_out}applyFlag true:\n${from_file_out}")

else()
  message(FATAL_ERROR "MODE must be probe, compare or applyflag")
endif()
