# Tests of the command-line host: the case-file library as a GoogleTest
# program, and aircooler-size itself run on case files (tools/cases) through
# run_tool.cmake, which checks the exit status, standard error and output.
find_package(nlohmann_json 3.9 CONFIG REQUIRED)
# One test file per library: casefile (casefile_test, case_reader_limits_test,
# record_run_test), notes, report, sketch, plot (sweep_chart_test), study,
# common (safe_file_test) and the command line (progress_test).
aircooler_test_program(tools_tests tools aircooler aircooler_casefile_record aircooler_command_line aircooler_notes
                       aircooler_plot aircooler_report aircooler_sketch aircooler_study aircooler_tool_common
                       nlohmann_json::nlohmann_json)
target_compile_definitions(tools_tests PRIVATE AIRCOOLER_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# aircooler_tool_test(NAME ARGS arguments... CHECKS -DCHECK=value...)
function(aircooler_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 TOOL_TEST "" "" "ARGS;CHECKS")
  string(REPLACE ";" "|" arguments "${TOOL_TEST_ARGS}")
  add_test(NAME Tool.${name}
           COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:aircooler-size> "-DARGS=${arguments}" ${TOOL_TEST_CHECKS}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/tools/run_tool.cmake
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/tools/cases)
endfunction()

set(examples ../../../examples/naphtha-cooler.json ../../../examples/gas-aftercooler.json
             ../../../examples/naphtha-condenser.json)

# Case files that cannot be used: exit 2, one line naming the file and the
# problem, nothing on standard output.
aircooler_tool_test(MalformedJsonNamesFileAndPosition ARGS --json malformed.json
  CHECKS -DEXPECT_STATUS=2 -DSTDERR_LINES=1 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: malformed\\.json: invalid JSON: parse error at line 5, column [0-9]+: ")
aircooler_tool_test(UnknownKeyIsAnError ARGS unknown-key.json
  CHECKS -DEXPECT_STATUS=2 -DSTDERR_LINES=1 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: unknown-key\\.json: streams\\[0\\]\\.properties\\.TEMPERATURE: unknown key \"unit\"\n$")
aircooler_tool_test(WrongTypeIsAnError ARGS wrong-type.json
  CHECKS -DEXPECT_STATUS=2 -DSTDERR_LINES=1 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: wrong-type\\.json: showMessages: expected a whole number")
aircooler_tool_test(MissingFileIsAnError ARGS no-such-case.json
  CHECKS -DEXPECT_STATUS=2 -DSTDERR_LINES=1 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: no-such-case\\.json: cannot open the file")
# One bad file among good ones: every bad file is named and nothing is sized.
aircooler_tool_test(BadFileAmongGoodOnesSizesNothing ARGS --json ${examples} malformed.json unknown-key.json
  CHECKS -DEXPECT_STATUS=2 -DSTDERR_LINES=2 -DSTDOUT_EMPTY=1)

# Usage errors: exit 2.
aircooler_tool_test(JsonExcludesCsv ARGS --json --csv null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)
aircooler_tool_test(NoCaseFileIsAUsageError CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=no case file")
aircooler_tool_test(UnknownOptionIsAUsageError ARGS --metric null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)
# The command line sets up only the options it names: an option's needed
# option is set up to say it is missing, a value is checked in the form
# --NAME=VALUE too, and help lists every option.
aircooler_tool_test(CountsWithoutCsvSaysCsvIsNeeded ARGS --counts null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=^--counts requires --csv\n")
aircooler_tool_test(PlotWithoutVarySaysVaryIsNeeded ARGS --plot=chart.svg null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=^--plot requires --vary\n")
aircooler_tool_test(JobsOutOfRangeInTheEqualsForm ARGS --jobs=0 null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=^--jobs: Value 0 not in range")
aircooler_tool_test(HelpListsEveryOption ARGS --json --help
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=--json.*--csv.*--apply.*--show-messages.*--report.*--counts.*--check.*--advisory.*--svg.*--vary.*--plot.*--si.*--strict.*--jobs.*--example.*--version")

# A call that returns 0 (a null project): exit 1, and the four lists exactly
# as passed.
aircooler_tool_test(NullProjectGivesExitOneAndListsAsPassed ARGS --json null-project.json
  CHECKS -DEXPECT_STATUS=1 -DSTDOUT_FILE=null-project.expected)
# --json: exactly one outcome object per case, in the order of the files.
aircooler_tool_test(JsonGivesOneObjectPerCase ARGS --json null-project.json ${examples}
  CHECKS -DEXPECT_STATUS=1 -DJSON_LINES=4)
# The notice of a missing inlet name goes to standard error; standard output
# holds the outcome and nothing else.
aircooler_tool_test(MessagesGoToStandardError ARGS --json --show-messages missing-inlet-name.json
  CHECKS -DEXPECT_STATUS=1 -DJSON_LINES=1 "-DSTDERR_REGEX=Invalid entry for Hot Inlet stream\\.")
aircooler_tool_test(CsvGivesHeaderAndOneRowPerCase ARGS --csv null-project.json null-project.json
  CHECKS -DEXPECT_STATUS=1 -DSTDOUT_LINES=3 "-DSTDOUT_REGEX=^case,result,DUTY \\[BTU/H\\],CpNumberBays,.*\nnull-project\\.json,0,2000000,")
# The notes stand beside the warnings and errors; a call that returned 0
# without an error says why in one line.
aircooler_tool_test(TableEndsWithTheResult ARGS null-project.json
  CHECKS -DEXPECT_STATUS=1 "-DSTDOUT_REGEX=^null-project\\.json\n.*  DUTY +2000000 +BTU/H\nNotes:\n  none\nWarnings:\n.*\nResult: 0\nWhy: the case passes no project [^\n]*\n$")
aircooler_tool_test(TableShowsTheNotes ARGS noted-case.json
  CHECKS -DEXPECT_STATUS=0 "-DSTDOUT_REGEX=\nNotes:\n  parameters\\.CpTubeLenght: [^\n]*did you mean CpTubeLength\\?\n  streams\\[1\\]\\.properties\\.LIQUID VISCOSITY: [^\n]*\nWarnings:\n")
# The shipped examples are sized: every call returns 1.
aircooler_tool_test(ExamplesAreSized ARGS --json ${examples}
  CHECKS -DEXPECT_STATUS=0 -DJSON_LINES=3)
# The sample that --example prints is itself a case file.
aircooler_tool_test(ExampleIsACaseFile ARGS --example
  CHECKS -DEXPECT_STATUS=0 -DRERUN_AS_CASE=${CMAKE_CURRENT_BINARY_DIR}/example-case.json)
# The README's minimal case, copied out of the README, sizes with no notes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME Tool.ReadmeMinimalCaseSizesWithoutNotes
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_readme_case.py
                 $<TARGET_FILE:aircooler-size> ${PROJECT_SOURCE_DIR}/README.md ${CMAKE_CURRENT_BINARY_DIR}/readme-case)

# Case notes go to standard error, one line each, and change nothing else;
# --strict makes a noted case a case-file error.
aircooler_tool_test(NotesGoToStandardError ARGS --json noted-case.json
  CHECKS -DEXPECT_STATUS=0 -DJSON_LINES=1 -DSTDERR_LINES=2
         "-DSTDERR_REGEX=^aircooler-size: noted-case\\.json: note: parameters\\.CpTubeLenght: .*did you mean CpTubeLength\\?\naircooler-size: noted-case\\.json: note: streams\\[1\\]\\.properties\\.LIQUID VISCOSITY: the units text \"cSt\" is not known")
aircooler_tool_test(StrictRefusesANotedCase ARGS --strict --json ../../../examples/naphtha-cooler.json noted-case.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 -DSTDERR_LINES=2 "-DSTDERR_REGEX=^aircooler-size: noted-case\\.json: note: ")
aircooler_tool_test(StrictSizesCasesWithoutNotes ARGS --strict --json ${examples}
  CHECKS -DEXPECT_STATUS=0 -DJSON_LINES=3 -DSTDERR_LINES=0)

# The engineer's options: report, sketch, batch studies.
include(${CMAKE_CURRENT_LIST_DIR}/engineer_tool_tests.cmake)
