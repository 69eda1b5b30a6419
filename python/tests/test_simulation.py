"""Outcome.simulation: the module's design on hotter days, as the tool's
--report --json "simulation" gives it, in SI units (K on its scale, the
margin a difference) and in English units; the air inlets given in K or in
deg F; the case's check option simulateAirInlet; each advisory design and a
rated cooler as the report's own "simulation" of it; a bad design name
refused; a pickled outcome keeps the default days."""

import copy
import json
import pickle

import pytest

import aircooler
from conftest import EXAMPLES, run_tool


def kelvin(fahrenheit):
    return (fahrenheit + 459.67) * 5 / 9


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_default_days_are_the_tools_in_si_and_english(example):
    outcome = aircooler.size(example)
    tool = json.loads(run_tool("--report", "--json", example)[1])["simulation"]
    english = outcome.simulation(english=True)
    si = outcome.simulation()
    assert [p.air_inlet for p in english.points] == [p["airInletF"] for p in tool["points"]]
    assert english.margin == tool["marginF"] and english.hottest_air_inlet == tool["hottestAirInletF"]
    # The design's air inlet, + 5 K and + 10 K.
    assert [p.air_inlet for p in si.points] == pytest.approx([si.design_air_inlet + rise for rise in (0, 5, 10)])
    for got, want in zip(si.points, english.points):
        assert got.process_outlet == pytest.approx(kelvin(want.process_outlet), rel=1e-12)
        assert got.duty_fraction == want.duty_fraction and got.capped == want.capped
    assert si.margin == pytest.approx(english.margin * 5 / 9, rel=1e-12)
    assert si.hottest_air_inlet == pytest.approx(kelvin(english.hottest_air_inlet), rel=1e-12)


def test_air_inlets_given_in_kelvin_or_fahrenheit_are_the_same_days():
    outcome = aircooler.size(aircooler.example())
    in_kelvin = outcome.simulation(air_inlet=[kelvin(95.0), kelvin(120.0)])
    in_fahrenheit = outcome.simulation(air_inlet=[95.0, 120.0], english=True)
    assert [p.air_inlet for p in in_fahrenheit.points] == [95.0, 120.0]
    for got, want in zip(in_kelvin.points, in_fahrenheit.points):
        assert got.duty_fraction == pytest.approx(want.duty_fraction, rel=1e-9)
    # Hotter air carries less of the duty.
    assert in_fahrenheit.points[1].duty_fraction < in_fahrenheit.points[0].duty_fraction


def test_the_case_s_check_option_names_the_days():
    case = copy.deepcopy(aircooler.example())
    case.setdefault("check", {})["simulateAirInlet"] = {"value": [30, 40], "units": "DEG C"}
    days = aircooler.size(case).simulation(english=True)
    assert [p.air_inlet for p in days.points] == pytest.approx([86.0, 104.0], abs=1e-9)
    case["check"]["simulateAirInlet"] = {"value": [30, "hot"]}
    with pytest.raises(aircooler.CaseError, match=r"check\.simulateAirInlet\.value\[1\]"):
        aircooler.size(case)


@pytest.mark.parametrize("design", ["leastCost", "leastArea", "leastPower", "rated"])
def test_each_design_s_days_are_the_report_s_at_the_module_s_air_inlets(design):
    outcome = aircooler.rate(aircooler.example(), aircooler.Cooler(bays=2, bay_width=4.267, tube_length=12.192,
                                                                   tube_rows=4, tube_passes=4, face_velocity=2.54))
    report = outcome.report
    tool = (report["rated"] if design == "rated" else report["advisory"][design])["simulation"]
    days = outcome.simulation(design, english=True)
    assert [p.air_inlet for p in days.points] == [p["airInletF"] for p in report["simulation"]["points"]]
    assert [p.process_outlet for p in days.points] == [p["processOutletF"] for p in tool["points"]]
    assert days.hottest_air_inlet == tool["hottestAirInletF"] and days.margin == tool["marginF"]
    # The dataclass of the design carries the same days; given air inlets are
    # simulated afresh, and the design's own give the report's.
    fields = {"leastCost": "least_cost", "leastArea": "least_area", "leastPower": "least_power"}
    holder = outcome.rated_english if design == "rated" else getattr(outcome.advisory_english, fields[design])
    assert holder.simulation == days
    assert outcome.simulation(design, air_inlet=[p.air_inlet for p in days.points], english=True) == days


def test_an_unknown_design_is_refused_and_a_pickled_outcome_keeps_its_default_days():
    outcome = aircooler.size(aircooler.example())
    with pytest.raises(ValueError, match="module, leastCost, leastArea, leastPower, rated"):
        outcome.simulation("cheapest", air_inlet=[300.0])
    with pytest.raises(ValueError, match="no design 'cheapest'"):
        outcome.simulation("cheapest")
    assert outcome.simulation("rated") is None  # the case gives no cooler to rate
    kept = pickle.loads(pickle.dumps(outcome))
    assert kept.simulation() == outcome.simulation()
    with pytest.raises(ValueError, match="no case record"):
        kept.simulation(air_inlet=[300.0])
