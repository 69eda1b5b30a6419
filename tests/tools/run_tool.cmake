# Runs aircooler-size once and checks what it did. Called by the Tool.* tests:
#   cmake -DTOOL=... -DARGS=a|b|c [checks] -P run_tool.cmake
# Checks (each optional):
#   EXPECT_STATUS   the exit status
#   STDERR_REGEX    a regular expression that standard error must match
#   STDERR_LINES    the number of lines on standard error
#   STDOUT_EMPTY    standard output must be empty
#   STDOUT_REGEX    a regular expression that standard output must match
#   STDOUT_LINES    the number of lines on standard output
#   STDOUT_FILE     a file whose contents standard output must equal
#   JSON_LINES      standard output is that many lines, each one outcome object
#                   {"result": 0|1, "parameters": [[name, text], ...],
#                    "warnings": [texts], "errors": [texts]}, keys in that order
#   RERUN_AS_CASE   standard output is written to this file, which is then run
#                   as a case file with --json: it must read as a valid case
string(REPLACE "|" ";" arguments "${ARGS}")
execute_process(COMMAND ${TOOL} ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

function(fail problem)
  message(FATAL_ERROR "${problem}\n--- aircooler-size ${arguments}\n--- exit status: ${status}\n"
                      "--- standard output:\n${out}\n--- standard error:\n${err}")
endfunction()

# Lines of a text (without their line feeds); a text must end with one.
function(split_lines text result)
  set(lines "")
  set(count 0)
  while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      fail("a line without a line feed at the end")
    endif()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR start "${end} + 1")
    string(SUBSTRING "${text}" ${start} -1 text)
    math(EXPR count "${count} + 1")
    set(line_${count} "${line}" PARENT_SCOPE)
  endwhile()
  set(${result} ${count} PARENT_SCOPE)
endfunction()

function(check_json_texts line key)
  string(JSON kind ERROR_VARIABLE problem TYPE "${line}" ${key})
  if(problem OR NOT kind STREQUAL "ARRAY")
    fail("\"${key}\" is not an array in: ${line}")
  endif()
  string(JSON length LENGTH "${line}" ${key})
  if(length GREATER 0)
    math(EXPR last "${length} - 1")
    foreach(i RANGE ${last})
      string(JSON kind TYPE "${line}" ${key} ${i})
      if(NOT kind STREQUAL "STRING")
        fail("\"${key}\" entry ${i} is not a text in: ${line}")
      endif()
    endforeach()
  endif()
endfunction()

function(check_outcome_line line)
  if(NOT line MATCHES "^\\{\"result\": [01], \"parameters\": \\[.*\\], \"warnings\": \\[.*\\], \"errors\": \\[.*\\]\\}$")
    fail("not an outcome object with its keys in order: ${line}")
  endif()
  string(JSON members ERROR_VARIABLE problem LENGTH "${line}")
  if(problem OR NOT members EQUAL 4)
    fail("not a JSON object of four members (${problem}): ${line}")
  endif()
  string(JSON count LENGTH "${line}" parameters)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON size LENGTH "${line}" parameters ${i})
      string(JSON name_kind TYPE "${line}" parameters ${i} 0)
      string(JSON text_kind TYPE "${line}" parameters ${i} 1)
      if(NOT size EQUAL 2 OR NOT name_kind STREQUAL "STRING" OR NOT text_kind STREQUAL "STRING")
        fail("parameter ${i} is not a [name, text] pair in: ${line}")
      endif()
    endforeach()
  endif()
  check_json_texts("${line}" warnings)
  check_json_texts("${line}" errors)
endfunction()

if(DEFINED EXPECT_STATUS AND NOT status STREQUAL EXPECT_STATUS)
  fail("expected exit status ${EXPECT_STATUS}")
endif()
# The REGEX and LINES checks of one output: STDERR or STDOUT.
function(check_output which text description)
  if(DEFINED ${which}_REGEX AND NOT text MATCHES "${${which}_REGEX}")
    fail("${description} does not match: ${${which}_REGEX}")
  endif()
  if(DEFINED ${which}_LINES)
    split_lines("${text}" count)
    if(NOT count EQUAL ${which}_LINES)
      fail("expected ${${which}_LINES} lines on ${description}")
    endif()
  endif()
endfunction()

check_output(STDERR "${err}" "standard error")
if(STDOUT_EMPTY AND NOT out STREQUAL "")
  fail("expected nothing on standard output")
endif()
check_output(STDOUT "${out}" "standard output")
if(DEFINED STDOUT_FILE)
  file(READ "${STDOUT_FILE}" expected)
  if(NOT out STREQUAL expected)
    fail("standard output differs from ${STDOUT_FILE}:\n${expected}")
  endif()
endif()
if(DEFINED JSON_LINES)
  split_lines("${out}" count)
  if(NOT count EQUAL JSON_LINES)
    fail("expected ${JSON_LINES} JSON lines, one per case")
  endif()
  foreach(i RANGE 1 ${count})
    check_outcome_line("${line_${i}}")
  endforeach()
endif()
if(DEFINED RERUN_AS_CASE)
  file(WRITE "${RERUN_AS_CASE}" "${out}")
  execute_process(COMMAND ${TOOL} --json "${RERUN_AS_CASE}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 2)
    fail("the printed case does not read as a case file")
  endif()
  split_lines("${out}" count)
  if(NOT count EQUAL 1)
    fail("expected one JSON line for the printed case")
  endif()
  check_outcome_line("${line_1}")
endif()
