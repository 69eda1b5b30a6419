"""aircooler.vary against the tool's --vary, and aircooler.table's rows."""

import itertools
import math
import re
import os
import pickle
import signal
import threading
import time

import pytest

import aircooler
from aircooler import Outcome
from conftest import ROOT, as_tool_object, run_tool, tool_outcomes

NAPHTHA = ROOT / "examples" / "naphtha-cooler.json"
AIR_INLET = "criterion:Air Cooler Inlet Temperature"


@pytest.mark.parametrize("name, values, option", [
    (AIR_INLET, [80 + 5 * i for i in range(7)], f"{AIR_INLET}=80:110:5"),
    # Named units, and values such as 9.7 + 0.1 (9.799999999999999) that are
    # given in 12 significant digits, as the tool gives them.
    ("DUTY[MMBTU/H]", [9.7 + 0.1 * i for i in range(7)], "DUTY[MMBTU/H]=9.7:10.3:0.1"),
    ("stream:NAPHTHA TO AIR COOLER/TEMPERATURE", [240, 250, 260], "stream:NAPHTHA TO AIR COOLER/TEMPERATURE=240:260:10"),
    # A count that the case lacks, given as a bare number; in Python under
    # its keyword too.
    ("CpNumberTubeRows", [3, 4, 5, 6], "CpNumberTubeRows=3:6:1"),
    ("number_of_tube_rows", [3, 4, 5, 6], "CpNumberTubeRows=3:6:1"),
])
def test_vary_agrees_with_the_tool(name, values, option):
    expected = tool_outcomes("--vary", option, NAPHTHA)  # the four lists of each value
    assert [as_tool_object(outcome) for outcome in aircooler.vary(NAPHTHA, name, values)] == expected


FOOT = 0.3048  # m, exactly


def test_vary_takes_the_keywords_of_case_in_its_si_units():
    # 40 ft is 12.192 m; 95 DEG F, the example's air inlet, is 308.15 K.
    lengths = aircooler.vary(NAPHTHA, "tube_length", [40 * FOOT, 48 * FOOT])
    assert [outcome.design_english.tube_length for outcome in lengths] == pytest.approx([40.0, 48.0], rel=1e-12)
    assert lengths[0].varied == ("tube_length", 40 * FOOT)
    in_feet = aircooler.vary(NAPHTHA, "tube_length[FEET]", [40])
    assert in_feet[0].design_english.tube_length == 40.0
    air = aircooler.vary(NAPHTHA, "air_in", [308.15])[0]
    assert (air.result, air.parameters, air.warnings) == \
        (lambda same: (same.result, same.parameters, same.warnings))(aircooler.size(NAPHTHA))
    # 2.9 MW is 2.9e6 / 0.29307107 BTU/H (1 BTU/H = 1055.05585262 J / 3600 s).
    duty = aircooler.vary(NAPHTHA, "duty", [2.9e6])[0]
    assert duty.values["DUTY"][0] == pytest.approx(2.9e6 * 3600 / 1055.05585262, rel=1e-9)


def test_vary_changes_only_the_named_input():
    outcomes = aircooler.vary(aircooler.example(), "DUTY", [9900000, 19800000])
    assert outcomes[0] == aircooler.size(aircooler.example())
    assert outcomes[1].values["DUTY"] == (19800000.0, "BTU/H")


def test_vary_refuses_what_the_tool_refuses():
    status, _, err = run_tool("--vary", "CpTubeLength=20:30:5", NAPHTHA)
    assert status == 2
    with pytest.raises(ValueError) as refused:
        aircooler.vary(NAPHTHA, "CpTubeLength", [20, 25])
    # In the package's words: the function, not the option.
    assert err == f"aircooler-size: {NAPHTHA}: {refused.value}\n".replace(": vary:", ": --vary:")
    # A name that the module does not read, refused with the closest name.
    status, _, err = run_tool("--vary", "CpTubeLenght[FEET]=20:30:5", NAPHTHA)
    assert status == 2
    with pytest.raises(ValueError) as refused:
        aircooler.vary(NAPHTHA, "CpTubeLenght[FEET]", [20, 25])
    assert err == f"aircooler-size: {refused.value}\n".replace(" vary:", " --vary:")
    for name, values, message in [
        ("[FEET]", [1], "the NAME is empty"),
        ("DUTY]", [1], "closes a [UNITS] that it does not open"),
        ("DUTY", [1, math.nan], "the value NaN is not finite"),
        # A NUL ended the message there ('... a parameter "DU').
        ("DU\x00TY", [1], 'a parameter "DU\\x00TY"; did you mean DUTY?'),
        ("stream:NAPH\x00THA/TEMPERATURE", [1], 'no stream "NAPH\\x00THA"'),
    ]:
        with pytest.raises(ValueError, match=re.escape(message)):
            aircooler.vary(NAPHTHA, name, values)
    with pytest.raises(aircooler.CaseError):
        aircooler.vary({"metrik": True}, "DUTY", [1])


def test_vary_takes_at_most_the_tools_10000_values():
    # Duties near the example's 9.9e6 BTU/h, which its streams give up: no
    # heat-balance note for each of them.
    assert len(aircooler.vary(aircooler.example(), "DUTY", range(9_000_001, 9_010_001))) == 10000
    for values in (range(1, 10002), itertools.count(1)):  # one too many, and no end at all
        with pytest.raises(ValueError, match="^vary: more than 10000 values; a study takes at most that many$"):
            aircooler.vary(aircooler.example(), "DUTY", values)


def test_ctrl_c_stops_a_study_within_a_values_time():
    # The case rates every candidate (about 15 ms a value): the study would
    # take over a minute on two threads; Ctrl-C must end it after the values
    # being sized.
    slow = ROOT / "bench" / "cases" / "no-design-within-100-bays.json"
    sent = []

    def interrupt():
        sent.append(time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.5, interrupt)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        aircooler.vary(slow, "DUTY[BTU/H]", [1e8 + i for i in range(10000)], threads=2)
    assert time.monotonic() - sent[0] < 2.0
    timer.join()


def test_table_rows_hold_the_varied_value_results_check_and_messages():
    check = {"capacityRatio": 0.5, "findings": [{"code": "undersized", "text": "..."},
                                                {"code": "area-basis", "text": "..."}]}
    sized = Outcome(result=1, parameters=[("CpBayWidth", "7.000000\nFEET"), ("CpNumberBays", "2")],
                    warnings=["w1", "w2"], errors=[],
                    values={"CpBayWidth": (7.0, "FEET"), "CpNumberBays": (2.0, "")}, notes=[],
                    report={"check": check}, varied=("DUTY", 2e6))
    failed = Outcome(result=0, parameters=[("DUTY", "2000000\nBTU/H")], warnings=[], errors=["e1", "e2"],
                     values={"DUTY": (2e6, "BTU/H")}, notes=[], report={"check": None})
    assert aircooler.table([sized, failed]) == [
        {"DUTY": 2e6, "result": 1, "CpBayWidth [FEET]": 7.0, "CpNumberBays": 2.0, "check capacity_ratio": 0.5,
         "check findings": "undersized | area-basis", "warnings": "w1 | w2", "errors": "", "warning count": 2,
         "error count": 0},
        # A failed call holds no design: its texts are the parameters as passed.
        {"result": 0, "warnings": "", "errors": "e1 | e2", "warning count": 0, "error count": 2},
    ]


def test_a_metric_case_s_table_is_in_si_units_as_the_tool_s_csv():
    path = ROOT / "examples" / "gas-aftercooler.json"
    outcome = aircooler.size(path)
    assert outcome.metric and not aircooler.size(aircooler.example()).metric
    assert pickle.loads(pickle.dumps(outcome)).metric  # a process pool's copy keeps its unit system
    status, out, _ = run_tool("--csv", "--check", path)
    assert status == 0
    header, cells = (line.split(",") for line in out.splitlines()[:2])
    tool = dict(zip(header, cells))
    row = aircooler.table([outcome])[0]
    # Every result column of the tool's CSV, under the same name and number.
    for name in header[2:header.index("warnings")]:
        assert float(tool[name]) == row[name], name
    assert "CpBayWidth [m]" in row and "CpBayWidth [FEET]" not in row
    # The check's columns in the units of --csv --si: 1 hp = 0.74569987158227022 kW.
    english = aircooler.table([outcome], units="english")[0]
    assert english["CpBayWidth [FEET]"] == 16.5 and "CpBayWidth [m]" not in english
    assert row["check total_fan_power [kW]"] == pytest.approx(
        english["check total_fan_power [hp]"] * 0.74569987158227022, rel=1e-12)
    assert row["check capacity_ratio"] == english["check capacity_ratio"]
    # A batch in one unit system: English unless every case is metric.
    mixed = aircooler.table([outcome, aircooler.size(aircooler.example())])
    assert all("CpBayWidth [FEET]" in one for one in mixed)
    with pytest.raises(ValueError, match="units"):
        aircooler.table([outcome], units="metric")
