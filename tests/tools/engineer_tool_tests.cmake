# Tests of the engineer's options of aircooler-size: --report, --svg, batch
# arguments (folders, patterns), --csv --counts, --vary and the progress line.
# Included by tool_tests.cmake, whose aircooler_tool_test runs the tool from
# tests/tools/cases.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(engineer_cases ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json ${PROJECT_SOURCE_DIR}/examples/gas-aftercooler.json
                   ${PROJECT_SOURCE_DIR}/examples/naphtha-condenser.json
                   ${PROJECT_SOURCE_DIR}/examples/naphtha-condenser.json
                 ${CMAKE_CURRENT_SOURCE_DIR}/tools/cases/advisory-priced-fans.json)

# The report's numbers against a rating worked out from the formulas, per bay
# and for the cooler (the two-bay case tells the two apart).
add_test(NAME Tool.ReportAgreesWithWorkedRating
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_report.py
                 $<TARGET_FILE:aircooler-size> ${engineer_cases})

# The sketch against the returned results, and rendered to PNG by
# rsvg-convert (Debian's librsvg2-bin; scripts/test.sh installs it).
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  add_test(NAME Tool.SketchMatchesResultsAndRenders
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_sketch.py
                   $<TARGET_FILE:aircooler-size> ${RSVG_CONVERT} ${CMAKE_CURRENT_BINARY_DIR}/sketches ${engineer_cases})
  # The sweep chart: air inlet temperatures from 60 to 135 deg F against a
  # process stream that leaves at 130 deg F: the hottest air sizes nothing.
  add_test(NAME Tool.SweepChartHasEveryValueAndRenders
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_plot.py
                   $<TARGET_FILE:aircooler-size> ${RSVG_CONVERT} ${CMAKE_CURRENT_BINARY_DIR}/charts
                   ${CMAKE_CURRENT_SOURCE_DIR}/reference/cases/large-cooler.json
                   "criterion:Air Cooler Inlet Temperature=60:135:5" "Air cooler inlet temperature (DEG F)"
                   "Bare tube area and number of bays over air cooler inlet temperature")
  # The hotter days' chart and CSV columns against the report's simulation
  # (a total condenser capped at its whole duty on the cooler days), and the
  # examples' table in docs/method.md against their reports.
  add_test(NAME Tool.HotterDaysChartAndColumnsAgreeWithTheReport
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_hotter_days.py
                   $<TARGET_FILE:aircooler-size> ${RSVG_CONVERT} ${CMAKE_CURRENT_BINARY_DIR}/hotter-days
                   ${PROJECT_SOURCE_DIR}/docs/method.md ${PROJECT_SOURCE_DIR}/examples/naphtha-condenser.json ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json
                   ${PROJECT_SOURCE_DIR}/examples/gas-aftercooler.json)
else()
  # Fail, naming what is missing, rather than pass unseen.
  foreach(rendered SketchMatchesResultsAndRenders SweepChartHasEveryValueAndRenders
          HotterDaysChartAndColumnsAgreeWithTheReport)
    add_test(NAME Tool.${rendered} COMMAND ${CMAKE_COMMAND} -E echo "rsvg-convert not found: install librsvg2-bin")
    set_tests_properties(Tool.${rendered} PROPERTIES WILL_FAIL TRUE)
  endforeach()
endif()

# A cooler the engineer gives: the case's "rate" rated without a flag, --rate
# replacing it, bad values and texts refused naming the key, no other output
# changed.
add_test(NAME Tool.RatesTheCoolerTheCaseGives
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_rate.py
                 $<TARGET_FILE:aircooler-size> ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json)

# --report --json: one object per case with every key of the check rating, and
# the naphtha cooler's bare tube area worked out by hand from its geometry.
add_test(NAME Tool.ReportJsonHoldsTheCheckRating
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_report_json.py
                 $<TARGET_FILE:aircooler-size> ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json
                 ${PROJECT_SOURCE_DIR}/examples/gas-aftercooler.json ${PROJECT_SOURCE_DIR}/examples/naphtha-condenser.json
                 ${CMAKE_CURRENT_SOURCE_DIR}/tools/cases/null-project.json)

# The check rating's figures against a rating of the returned cooler worked out
# from the formulas (one phase, two-phase, metric, two bays), and three
# services for one and several tube passes.
add_test(NAME Tool.CheckRatingAgreesWithWorkedRating
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_rating_worked.py
                 $<TARGET_FILE:aircooler-size> $<TARGET_FILE:rate_check_cli> ${engineer_cases})

# The cooler at other air inlet temperatures against the same worked out from
# the formulas: a liquid cooler and a partial condenser at two air
# temperatures, and a total condenser capped at its whole duty.
add_test(NAME Tool.SimulationAgreesWithWorkedSimulation
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/simulation_worked.py
                 $<TARGET_FILE:rate_check_cli>)

# --report follows the results with the check rating after it; as text it does
# not mix with --csv.
aircooler_tool_test(ReportFollowsTheResults ARGS --report ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=\nResult: 1\n\nDesign rating\n  1 bay of 7 ft by 41 ft, 4 tube rows,.*\n  Tubes per row +29 +29\n")
aircooler_tool_test(ReportOfACallThatFailed ARGS --report null-project.json
  CHECKS -DEXPECT_STATUS=1 "-DSTDOUT_REGEX=Result: 0\nWhy: [^\n]*\n\nDesign rating\n  No design was rated: the call ended before the sizing ran\\.\n\nCheck rating\n.*  No design was checked: the call ended before the sizing ran\\.\n\nAdvisory design\n.*  No advisory design: the call ended before the sizing ran\\.\n$")
aircooler_tool_test(ReportExcludesCsv ARGS --report --csv null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)
aircooler_tool_test(ReportEndsWithTheCheckFindings ARGS --report ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=\nCheck rating\n  Advice only: .*\n  Findings:\n    undersized: .*\n    area-basis: ")
aircooler_tool_test(CsvCheckAddsTheCheckColumns ARGS --csv --check null-project.json ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=1
         "-DSTDOUT_REGEX=^case,.*,errors,check capacity ratio,check service U \\[BTU/h/ft2/F\\],check face velocity \\[ft/min\\],check air pressure drop \\[Pa\\],check fan power \\[hp\\],check tube pressure drop \\[psi\\],check allowed tube pressure drop \\[psi\\],check wall heat-transfer factor,check findings\nnull-project\\.json,0,.*,,,,,,,,,\n.*naphtha-cooler\\.json,1,.*,0\\.[0-9]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,0\\.478,10\\.000,0\\.957[0-9],undersized \\| area-basis")
aircooler_tool_test(SweepCsvCheckAddsTheCheckColumns ARGS --csv --check --vary DUTY=9000000:9900000:900000
                                                      ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=3
         "-DSTDOUT_REGEX=,check findings\n9000000,1,.*,0\\.[0-9]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,[0-9.]+,undersized \\| area-basis[^\n]*\n9900000,1,.*,undersized")
aircooler_tool_test(CheckOptionWithBadUnitsIsAnError ARGS check-bad-units.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: check-bad-units\\.json: check\\.tubeFouling: the units \"FT\" do not fit\n$")
# A roughness beyond the Colebrook equation's range for the returned tubes:
# the design stands, the check is null with the reason.
aircooler_tool_test(CheckOfTubesTooRoughIsNull ARGS --report --json check-rough-tubes.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=\"check\": null, \"checkNote\": \"The cooler was not checked: the tube roughness of 1\\.0000 in is above 0\\.05 of the [0-9.]+ in inside diameter")
# A roughness of 1e300 mm, 3.937e298 in, was written as "inf in".
aircooler_tool_test(CheckOfAHugeRoughnessGivesItsNumber ARGS --report check-roughness-1e300-mm.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=The cooler was not checked: the tube roughness of 3\\.937e\\+298 in is above 0\\.05")
aircooler_tool_test(UnknownCheckKeyIsAnError ARGS --json check-unknown-key.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1
         "-DSTDERR_REGEX=^aircooler-size: check-unknown-key\\.json: check: unknown key \"fouling\"\n$")

# SI beside the module's English texts: for a metric project always, for an
# English one with --si; --json stays the module's texts.
aircooler_tool_test(MetricCaseTableShowsSi ARGS ../../../examples/gas-aftercooler.json
  CHECKS -DEXPECT_STATUS=0 "-DSTDOUT_REGEX=\n  DUTY +8700961\\.164476 +BTU/H +2550 kW\n")
aircooler_tool_test(SiOnAnEnglishCase ARGS --si --report ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=\n  DUTY +9900000\\.000000 +BTU/H +2901\\.4 kW\n.*\n  Duty +2901\\.4 +2901\\.4 +kW\n")
aircooler_tool_test(SiExcludesJson ARGS --si --json ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)

# --svg: one case; a call that sized nothing writes no sketch and says why.
aircooler_tool_test(SketchTakesOneCase ARGS --svg out.svg null-project.json null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=--svg takes exactly one case file, got 2")
aircooler_tool_test(SketchOfNothingIsRefused ARGS --json --svg ${CMAKE_CURRENT_BINARY_DIR}/never.svg null-project.json
  CHECKS -DEXPECT_STATUS=1 -DJSON_LINES=1
         "-DSTDERR_REGEX=null-project\\.json: no sketch written: the call returned 0")

# --plot draws a --vary study, and needs one.
aircooler_tool_test(PlotNeedsVary ARGS --plot ${CMAKE_CURRENT_BINARY_DIR}/never.svg ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)
aircooler_tool_test(PlotThatCannotBeWrittenIsAnError
  ARGS --vary DUTY=8e6:9e6:1e6 --plot no-such-folder/chart.svg ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 "-DSTDERR_REGEX=^aircooler-size: --plot: cannot write no-such-folder/chart\\.svg")

# Batches: a folder stands for its case files, a quoted pattern for its matches.
aircooler_tool_test(FolderIsItsCaseFiles ARGS --json ../../../examples
  CHECKS -DEXPECT_STATUS=0 -DJSON_LINES=3)
aircooler_tool_test(PatternIsItsMatches ARGS --csv "../../../examples/naphtha-*.json"
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=3
         "-DSTDOUT_REGEX=\n\\.\\./\\.\\./\\.\\./examples/naphtha-condenser\\.json,1,.*\n\\.\\./\\.\\./\\.\\./examples/naphtha-cooler\\.json,1,")
aircooler_tool_test(PatternWithoutMatchIsAnError ARGS "no-such-*.json"
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=no-such-\\*\\.json: no case file matches the pattern")
aircooler_tool_test(CsvCountsAddTwoColumns ARGS --csv --counts null-project.json ../../../examples/naphtha-condenser.json
  CHECKS -DEXPECT_STATUS=1
         "-DSTDOUT_REGEX=^case,result,DUTY \\[BTU/H\\],.*,warnings,errors,warning count,error count\nnull-project\\.json,0,.*,host warning,,1,0\n.*naphtha-condenser\\.json,1,.*,1,0\n$")
aircooler_tool_test(CountsNeedCsv ARGS --counts null-project.json CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1)
# Metric all the way: --csv --si, --vary --si (table and CSV), a metric
# project's CSV and a mixed batch, against values converted by hand.
add_test(NAME Tool.SiViewsAgreeWithHandConversions
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_si_views.py
                 $<TARGET_FILE:aircooler-size> ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json
                 ${PROJECT_SOURCE_DIR}/examples/gas-aftercooler.json)

# --vary: one row per value; the air inlet temperature from 80 to 110 deg F
# by 5 is seven values, a header and the case's name before them.
aircooler_tool_test(VaryCriterionGivesOneRowPerValue
  ARGS "--vary=criterion:Air Cooler Inlet Temperature=80:110:5" ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=9 "-DSTDOUT_REGEX=\n80 DEG F +1 +1 .*\n95 DEG F +1 +1 +7 +4 +41 +6 .*\n110 DEG F +1 ")
aircooler_tool_test(VaryDutyAsCsv ARGS --csv --vary DUTY=8e6:12e6:2e6 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=4
         "-DSTDOUT_REGEX=^DUTY \\[BTU/H\\],result,DUTY \\[BTU/H\\],.*\n8000000,1,8000000,.*\n12000000,1,12000000,.*,0,0\n$")
aircooler_tool_test(VaryAsJsonIsTheOutcomeForm ARGS --json --vary DUTY[MMBTU/H]=8:12:1 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0 -DJSON_LINES=5)
aircooler_tool_test(VaryBadRangeIsAUsageError ARGS --vary DUTY=10:1:1 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 -DSTDERR_LINES=1 "-DSTDERR_REGEX=--vary: a STEP of 1 leads away from 1 ")
aircooler_tool_test(VaryNeedsUnitsForAMissingInput ARGS --vary CpTubeLength=20:30:5 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=the case has no parameter \"CpTubeLength\"")
aircooler_tool_test(VaryOfAKeyTheModuleDoesNotReadIsAUsageError
  ARGS --vary CpTubeLenght[FEET]=20:40:10 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 -DSTDERR_LINES=1
         "-DSTDERR_REGEX=--vary: the module does not read a parameter \"CpTubeLenght\"; did you mean CpTubeLength\\?")
# A stream property over a range: the inlet temperature moves the design
# (a hotter inlet needs less area), the outlet stream stays as it is.
aircooler_tool_test(VaryStreamProperty
  ARGS --vary "stream:NAPHTHA TO AIR COOLER/TEMPERATURE=240:260:10" ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=5 -DSTDERR_LINES=0
         "-DSTDOUT_REGEX=\n240 DEG F +1 +1 .*\n250 DEG F +1 +1 +7 +4 +41 +6 .*\n260 DEG F +1 +1 ")
aircooler_tool_test(VaryTakesOneCase ARGS --vary DUTY=1:2:1 ../../../examples
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=--vary takes exactly one case file, got 3")
# A zero duty cannot be sized: the row shows result 0, no design, one error.
aircooler_tool_test(VaryRowOfAFailedSizing ARGS --vary DUTY=0:1e6:1e6 ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=1 "-DSTDOUT_REGEX=\n0 BTU/H +0 +- +- +- +- +- +- +- +0 +1\n1000000 BTU/H +1 +1 ")

# Progress: the line is drawn once a study has run for a second. With
# standard error a pipe nothing is printed there; under a terminal (script(1)
# gives one) the progress line is drawn. The study's table goes to a reader
# that starts after 2 s, so the sizings block on a full pipe and the study
# runs past the quiet second however fast the machine is.
set(long_study --vary DUTY=50e6:149.99e6:1e4 ${CMAKE_CURRENT_SOURCE_DIR}/reference/cases/large-cooler.json)
aircooler_tool_test(NoProgressWhenStandardErrorIsNotATerminal ARGS ${long_study}
  CHECKS -DEXPECT_STATUS=0 -DSTDERR_LINES=0 "-DSTDOUT_REGEX=\n149990000 BTU/H +1 ")
find_program(SCRIPT_COMMAND script)
if(SCRIPT_COMMAND)
  add_test(NAME Tool.ProgressOnATerminal
           COMMAND ${SCRIPT_COMMAND} -qec
                   "$<TARGET_FILE:aircooler-size> --vary DUTY=50e6:149.99e6:1e4 ${CMAKE_CURRENT_SOURCE_DIR}/reference/cases/large-cooler.json | (sleep 2; cat >/dev/null)"
                   /dev/null)
  set_tests_properties(Tool.ProgressOnATerminal PROPERTIES
                       PASS_REGULAR_EXPRESSION "\raircooler-size: [0-9]+/10000 [0-9]+ BTU/H")
endif()

# Limits that need a run of the program: a long sweep of a large case in
# bounded memory, and a sketch never written through a symbolic link or to an
# empty name, help to a full device, and threads that cannot start.
foreach(check sweep symlink empty control outputs threads)
  add_test(NAME Tool.Limits.${check}
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_tool_limits.py
                   $<TARGET_FILE:aircooler-size> ${CMAKE_CURRENT_BINARY_DIR}/limits-${check}
                   ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json ${check})
endforeach()

# The advisory design: the report's section with the least-cost, least-area
# and least-power designs, each limit's use and the limit that holds each
# design, the JSON note of a case that no candidate meets (an allowed
# air-side drop of 20 Pa, below what 300 ft/min gives on any bundle),
# --csv --advisory, and --advisory without what it adds to.
add_test(NAME Tool.AdvisoryDesignAgreesWithWorkedEnumeration
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/advisory_worked.py
                 $<TARGET_FILE:rate_check_cli>)
aircooler_tool_test(ReportEndsWithTheAdvisoryDesign ARGS --report ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=\n\nAdvisory design\n  Advice only: .*changes\n  nothing that the module returns\\.\n  Quantity +Module +Least cost +Least area +Least power +Units\n.*  Tube passes +1 +[0-9] +[0-9] +[0-9]\n.*  Use of each limit: .*\n  Limit +Module +Least cost +Least area +Least power +Units\n  capacity( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])\n.*  fans( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])( +[0-9]+\\.[0-9][0-9][0-9])\n  A design is held by its limit of highest use\\..*\n  Least cost, the recommended design: [^;]+; total evaluated cost [0-9]+; held by [a-z-]+ \\(use [0-9.]+: .*; at the grid's edges: [^\n]+\\.\n  Least area: .*\n  Least power: .*  Priced quantities: .*\n  Quantity +Module +Least cost +Least area +Least power +Units\n.*  Total evaluated cost +[0-9]+ +[0-9]+ +[0-9]+ +[0-9]+\n.*placeholders.*\n  Area-power frontier: .*\n  Bays +Width +Rows/passes +Length +Face velocity +Bare area +Fan power +Total evaluated cost\n +ft +ft +ft/min +ft2 +hp\n( +[0-9]+ +[0-9.]+ +[0-9]/[0-9] +[0-9.]+ +[0-9]+ +[0-9.]+ +[0-9.]+ +[0-9]+\n)+  Hotter days of the least-cost design")
# The section ends with the hotter days of each advisory design, at the
# module's three default air inlets.
aircooler_tool_test(ReportEndsWithTheAdvisoryDesignsHotterDays ARGS --report ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=frontier.*\n  Hotter days of the least-cost design, as the check rating's: target outlet [0-9.]+ F\\.\n    Air inlet F +Process outlet F +Duty fraction\n[ 0-9.capped]+\n[ 0-9.capped]+\n[ 0-9.capped]+\n  Hottest air for the duty: [0-9.]+ F, [0-9.]+ F [a-z]+ the design's 95\\.0 F\\.\n  Hotter days of the least-area design, as the check rating's: target outlet [0-9.]+ F\\.\n    Air inlet F +Process outlet F +Duty fraction\n[ 0-9.capped]+\n[ 0-9.capped]+\n[ 0-9.capped]+\n  Hottest air for the duty: [0-9.]+ F, [0-9.]+ F [a-z]+ the design's 95\\.0 F\\.\n  Hotter days of the least-power design, as the check rating's: target outlet [0-9.]+ F\\.\n    Air inlet F +Process outlet F +Duty fraction\n[ 0-9.capped]+\n[ 0-9.capped]+\n[ 0-9.capped]+\n  Hottest air for the duty: [0-9.]+ F, [0-9.]+ F [a-z]+ the design's 95\\.0 F\\.\n$")
aircooler_tool_test(AdvisoryNoteNamesTheClosestCandidate ARGS --report --json advisory-no-design.json
  CHECKS -DEXPECT_STATUS=0 -DSTDOUT_LINES=1
         "-DSTDOUT_REGEX=\"advisory\": null, \"advisoryNote\": \"No candidate of up to 20 bays meets every limit\\. The closest, 20 bays of [0-9.]+ ft by [0-9.]+ ft, [3-8] rows in [1-8] pass(es)?, [2-9] fans per bay, [0-9]+ ft/min \\(F [0-9.]+, capacity ratio [0-9.]+\\), fails [^\"]*air-pressure-drop: air-side pressure drop [0-9.]+ Pa against the allowed 20\\.0 Pa")
# The naphtha cooler with 200 times its duty: the air of every candidate
# would leave hotter than the naphtha enters, so F has no value (printed as
# "-nan", and the capacity with it).
aircooler_tool_test(AdvisoryNoteOfADutyBeyondTheAirHasNoNaN ARGS --report advisory-duty-beyond-the-air.json
  CHECKS -DEXPECT_STATUS=0
         "-DSTDOUT_REGEX=The closest, .*\\(F[ \n]+and[ \n]+capacity[ \n]+n/a:[ \n]+the[ \n]+correction[ \n]+factor[ \n]+has[ \n]+no[ \n]+value.*fails[ \n]+capacity:[ \n]+capacity[ \n]+n/a[ \n]+BTU/h[ \n]+against[ \n]+the[ \n]+2178000000[ \n]+BTU/h[ \n]+required.*F[ \n]+n/a[ \n]+\\(at[ \n]+least[ \n]+0\\.80\\)")
aircooler_tool_test(CsvAdvisoryAddsTheLeastAreaAndLeastCostDesigns ARGS --csv --advisory null-project.json ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=1 -DSTDOUT_LINES=3
         "-DSTDOUT_REGEX=,advisory bays,advisory bay width \\[ft\\],advisory tube length \\[ft\\],advisory rows,advisory passes,advisory bare area \\[ft2\\],advisory total fan power \\[hp\\],advisory least-cost bays,advisory least-cost bay width \\[ft\\],advisory least-cost tube length \\[ft\\],advisory least-cost rows,advisory least-cost passes,advisory least-cost bare area \\[ft2\\],advisory least-cost total fan power \\[hp\\],advisory least-cost total evaluated cost\nnull-project\\.json,0,[^\n]*,,,,,,,,,,,,,,,\n[^\n]*naphtha-cooler\\.json,1,[^\n]*,[0-9]+,[0-9.]+,[0-9]+,[3-8],[1-8],[0-9.]+,[0-9.]+,[0-9]+,[0-9.]+,[0-9]+,[3-8],[1-8],[0-9.]+,[0-9.]+,[0-9]+\n$")
# The report, the CSV and the frontier chart of one run agree: the section's
# order, the frontier's table (at most 12 rows, its ends the least-area and
# least-power designs), the CSV's least-cost cells against the report's
# column, and one marker on the chart for each frontier point. The naphtha
# cooler with fans priced at 1,000,000 each, bare area free and power at 1 per
# kW: the least-cost design (the fewest fans, then the least power) is off the
# frontier, where more fans would have less area and power.
add_test(NAME Tool.AdvisoryViewsAgree
         COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_advisory_views.py
                 $<TARGET_FILE:aircooler-size> ${CMAKE_CURRENT_BINARY_DIR}/advisory-views
                 ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json
                 ${PROJECT_SOURCE_DIR}/examples/naphtha-condenser.json
                 ${CMAKE_CURRENT_SOURCE_DIR}/tools/cases/advisory-priced-fans.json)
aircooler_tool_test(FrontierNeedsSvg ARGS --frontier ../../../examples/naphtha-cooler.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=--frontier requires --svg")
aircooler_tool_test(AdvisoryNeedsCsvOrSvg ARGS --advisory null-project.json
  CHECKS -DEXPECT_STATUS=2 -DSTDOUT_EMPTY=1 "-DSTDERR_REGEX=--advisory needs --csv or --svg")
# A batch on eight threads prints what one thread prints, byte for byte, and
# a bad file still stops it before anything is sized, and a file rewritten
# after the check stops it where it is.
foreach(check same bad changed)
  add_test(NAME Tool.Jobs.${check}
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/check_jobs.py
                   $<TARGET_FILE:aircooler-size> ${CMAKE_CURRENT_BINARY_DIR}/jobs-${check}
                   ${PROJECT_SOURCE_DIR}/examples/naphtha-cooler.json ${check})
endforeach()
