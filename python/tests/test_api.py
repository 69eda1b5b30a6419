"""The package's Python-style API: Case and Stream in SI units, an outcome's
design, check and advisory as dataclasses, case notes as warnings, frame and
the docstring examples."""

import dataclasses
import doctest
import importlib.util
import json
import pickle
import re
import warnings

import pytest

import aircooler
import aircooler.cases
import aircooler.outcome
import aircooler.units
from conftest import EXAMPLES, ROOT

# Exact definitions of the English units (NIST SP 811, appendix B).
POUND = 0.45359237               # kg
FOOT = 0.3048                    # m
INCH = 0.0254                    # m
BTU = 1055.05585262              # J, International Table
HOUR = 3600.0                    # s
RANKINE = 5.0 / 9.0              # K per deg F of difference
POUND_FORCE = POUND * 9.80665    # N
HORSEPOWER = 550 * FOOT * POUND_FORCE  # W, mechanical

# Units text of the examples: a function to SI.
TO_SI = {
    "LB/H": lambda v: v * POUND / HOUR, "KG/H": lambda v: v / HOUR,
    "DEG F": lambda v: (v + 459.67) * RANKINE, "DEG C": lambda v: v + 273.15,
    "PSIA": lambda v: v * POUND_FORCE / INCH ** 2, "BAR": lambda v: v * 1e5,
    "PCF": lambda v: v * POUND / FOOT ** 3, "KG/M3": lambda v: v,
    "CP": lambda v: v * 1e-3,
    "BTU/H/FT/DEG F": lambda v: v * BTU / HOUR / FOOT / RANKINE, "W/M/K": lambda v: v,
    "BTU/LB/DEG F": lambda v: v * BTU / POUND / RANKINE, "KJ/KG/K": lambda v: v * 1e3,
    "BTU/H": lambda v: v * BTU / HOUR, "MMBTU/H": lambda v: v * 1e6 * BTU / HOUR, "KW": lambda v: v * 1e3,
    "HP": lambda v: v * HORSEPOWER,
    "FEET": lambda v: v * FOOT, "INCHES": lambda v: v * INCH, "M": lambda v: v, "MM": lambda v: v * 1e-3,
    "SF": lambda v: v * FOOT ** 2, "BTU/H/SF/DEG F": lambda v: v * BTU / HOUR / FOOT ** 2 / RANKINE,
}

PROPERTIES = {
    "LIQUID MASS FLOW": "liquid_flow", "VAPOR MASS FLOW": "vapor_flow", "TEMPERATURE": "temperature",
    "PRESSURE": "pressure", "LIQUID MASS DENSITY": "liquid_density", "VAPOR MASS DENSITY": "vapor_density",
    "LIQUID VISCOSITY": "liquid_viscosity", "VAPOR VISCOSITY": "vapor_viscosity",
    "LIQUID CONDUCTIVITY": "liquid_conductivity", "VAPOR CONDUCTIVITY": "vapor_conductivity",
    "LIQUID SPECIFIC HEAT CAPACITY": "liquid_heat_capacity", "VAPOR SPECIFIC HEAT CAPACITY": "vapor_heat_capacity",
}

DESIGN = {
    "CpTubeOutsideDiameterFirstService": "tube_outside_diameter", "CpTubeWallThicknessFirstService":
    "tube_wall_thickness", "CpTubePitch": "tube_pitch", "CpTubeFinHeight": "fin_height", "CpFinPitch":
    "fins_per_inch", "FIN THICKNESS": "fin_thickness", "FIN EFFICIENCY": "fin_efficiency",
    "TUBE MATERIAL CONDUCTIVITY": "tube_conductivity", "TEMPERATURE CORRECTION FACTOR":
    "temperature_correction_factor", "HX Overdesign Factor": "overdesign_factor", "CpPowerPerFan": "power_per_fan",
    "CpTubeLength": "tube_length", "CpBayWidth": "bay_width", "CpNumberBays": "number_of_bays",
    "CpNumberTubeRows": "number_of_tube_rows",
}


def number(text):
    value, _, units = text.partition("\n")
    return TO_SI[units](float(value)) if units else float(value)


def stream_in_si(stream):
    properties = {PROPERTIES[name]: TO_SI[quantity["units"]](quantity["value"])
                  for name, quantity in stream["properties"].items()}
    return aircooler.Stream(stream["name"], class_code=stream["class"], **properties)


def case_in_si(case):
    """The example case written with Case and Stream, every value converted to SI by hand."""
    parameters = dict(case["parameters"])
    inlet, outlet = (next(stream for stream in case["streams"] if stream["name"] == parameters[key])
                     for key in ("HOT INLET STREAM", "HOT OUTLET STREAM"))
    air = case["criteria"]["DHE AIR COOLER"]
    air_in, air_out = (TO_SI[air[name]["units"]](air[name]["value"])
                       for name in ("Air Cooler Inlet Temperature", "Air Cooler Exit Temperature"))
    design = {DESIGN[key]: number(text) for key, text in parameters.items() if key in DESIGN}
    return aircooler.Case(duty=number(parameters["DUTY"]), inlet=stream_in_si(inlet), outlet=stream_in_si(outlet),
                          air_in=air_in, air_out=air_out, metric=case.get("metric", False), **design)


@pytest.mark.parametrize("path", EXAMPLES, ids=lambda path: path.name)
def test_a_case_in_si_sizes_as_the_example_in_its_own_units(path):
    example = json.loads(path.read_text())
    expected = aircooler.size(example)
    with warnings.catch_warnings():
        warnings.simplefilter("error", aircooler.CaseNoteWarning)  # every SI text is one the host knows
        outcome = aircooler.size(case_in_si(example))
    assert outcome.result == expected.result == 1
    assert (outcome.warnings, outcome.errors) == (expected.warnings, expected.errors)
    for field in dataclasses.fields(aircooler.Design):
        got, want = getattr(outcome.design_english, field.name), getattr(expected.design_english, field.name)
        assert got == pytest.approx(want, rel=1e-9), field.name
    # The SI design is the English one converted by hand.
    english, si = expected.design_english, expected.design
    assert si.bay_width == pytest.approx(english.bay_width * FOOT, rel=1e-12)
    assert si.tube_outside_diameter == pytest.approx(english.tube_outside_diameter * INCH, rel=1e-12)
    assert si.bare_area == pytest.approx(english.bare_area * FOOT ** 2, rel=1e-12)
    assert si.duty == pytest.approx(english.duty * BTU / HOUR, rel=1e-12)
    assert si.u == pytest.approx(english.u * BTU / HOUR / FOOT ** 2 / RANKINE, rel=1e-12)
    assert si.power_per_fan == pytest.approx(english.power_per_fan * HORSEPOWER, rel=1e-12)
    assert si.lmtd == pytest.approx(english.lmtd * RANKINE, rel=1e-12)  # a difference: no offset
    assert (si.number_of_bays, si.fans_per_bay) == (english.number_of_bays, english.fans_per_bay)
    assert all(isinstance(getattr(si, name), int)
               for name in ("number_of_bays", "fans_per_bay", "number_of_tube_rows", "fins_per_inch"))


def test_unknown_keyword_arguments_name_the_closest_one():
    stream = aircooler.Stream("A")
    with pytest.raises(TypeError, match="did you mean tube_length"):
        aircooler.Case(duty=1e6, inlet=stream, outlet=stream, air_in=300, air_out=320, tube_lenght=9.0)
    with pytest.raises(TypeError, match="did you mean liquid_density"):
        aircooler.Stream("A", liquid_densty=700.0)
    # A result that the module only returns is not a design parameter.
    with pytest.raises(TypeError, match="lmtd"):
        aircooler.Case(duty=1e6, inlet=stream, outlet=stream, air_in=300, air_out=320, lmtd=20.0)


# deg C typed for kelvin, bar for pascals: warned at the caller's line; a
# figure at or above the bounds (150 K, 1000 Pa) is not.
@pytest.mark.parametrize("make, message", [
    (lambda: aircooler.Stream("FEED", temperature=120.0), "temperature=120.0 is below 150 K"),
    (lambda: aircooler.Stream("FEED", temperature=394.26, pressure=5.86), "pressure=5.86 is below 1000 Pa"),
    (lambda: aircooler.Case(duty=1e6, inlet=aircooler.Stream("A"), outlet=aircooler.Stream("B"), air_in=35.0,
                            air_out=333.15), "air_in=35.0 is below 150 K"),
])
def test_si_keywords_in_other_units_are_warned(make, message):
    with pytest.warns(aircooler.CaseNoteWarning, match=message) as caught:
        make()
    assert len(caught) == 1 and caught[0].filename == __file__
    with warnings.catch_warnings():
        warnings.simplefilter("error", aircooler.CaseNoteWarning)
        aircooler.Stream("FEED", temperature=150.0, pressure=1000.0)


def test_a_duty_in_kw_typed_as_watts_is_noted():
    # 18.9 kg/s * (2428 + 2177) / 2 J/kg/K * (394.26 - 327.59) K = 2.90 MW against a duty of 2900 W.
    feed = aircooler.Stream("IN", temperature=394.26, pressure=586054.0, liquid_flow=18.9, liquid_density=679.2,
                            liquid_viscosity=0.00028, liquid_conductivity=0.109, liquid_heat_capacity=2428.0)
    product = aircooler.Stream("OUT", temperature=327.59, pressure=517107.0, liquid_flow=18.9, liquid_density=732.0,
                               liquid_viscosity=0.00045, liquid_conductivity=0.118, liquid_heat_capacity=2177.0)
    case = aircooler.Case(duty=2900.0, inlet=feed, outlet=product, air_in=308.15, air_out=333.15)
    with pytest.warns(aircooler.CaseNoteWarning, match=r'1/1000 of .*did you mean "2900 KW"\?'):
        aircooler.size(case)


def test_case_and_stream_are_frozen_dataclasses_that_replace_one_input():
    example = json.loads((ROOT / "examples" / "naphtha-cooler.json").read_text())
    case = case_in_si(example)
    with pytest.raises(dataclasses.FrozenInstanceError):
        case.tube_length = 12.0
    with pytest.raises(dataclasses.FrozenInstanceError):
        case.inlet.temperature = 400.0
    # Six rows where the example leaves them to the search (it takes 4): the
    # design has them, and nothing else of the case changed.
    rows = dataclasses.replace(case, number_of_tube_rows=6)
    assert aircooler.size(rows).design.number_of_tube_rows == 6
    assert dict(rows.to_dict()["parameters"]) == {**dict(case.to_dict()["parameters"]), "CpNumberTubeRows": "6"}
    assert dataclasses.replace(rows, number_of_tube_rows=None) == case  # None: not given
    # A stream replaced: 10 K hotter at the inlet, in its TEMPERATURE only.
    hotter = dataclasses.replace(case.inlet, temperature=case.inlet.temperature + 10.0)
    properties = dataclasses.replace(case, inlet=hotter).to_dict()["streams"][0]["properties"]
    assert properties["TEMPERATURE"]["value"] == case.inlet.temperature + 10.0
    assert {name: quantity for name, quantity in properties.items() if name != "TEMPERATURE"} == \
        {name: quantity for name, quantity in case.inlet.to_dict()["properties"].items() if name != "TEMPERATURE"}
    assert hash(hotter) != hash(case.inlet) and hotter != case.inlet
    with pytest.raises(TypeError, match="did you mean temperature"):
        dataclasses.replace(case.inlet, temprature=1.0)
    # The fields are the package's tables of names, in their order.
    assert [field.name for field in dataclasses.fields(aircooler.Stream)][2:] == list(aircooler.units.STREAM_PROPERTIES)
    assert [field.name for field in dataclasses.fields(aircooler.Case)][8:] == list(aircooler.cases._DESIGN)


def test_check_and_advisory_are_dataclasses_in_si_with_english_twins():
    outcome = aircooler.size(aircooler.example())
    report = outcome.report
    check, english = outcome.check, outcome.check_english
    assert isinstance(check, aircooler.Check) and dataclasses.is_dataclass(check)
    assert type(english) is type(check)
    # The English twin holds the report's numbers; the SI one the same in
    # coherent SI units: 1 ft2 = 0.09290304 m2, 1 hp = 745.69987158227022 W,
    # 1 BTU/h = 1055.05585262 / 3600 W, 1 psi = 6894.757293168 Pa.
    assert english.bare_area == report["check"]["bareAreaFt2"]
    assert check.bare_area == pytest.approx(report["check"]["bareAreaFt2"] * 0.09290304, rel=1e-12)
    assert check.total_fan_power == pytest.approx(report["check"]["totalFanPowerHp"] * 745.69987158227022, rel=1e-12)
    assert check.capacity == pytest.approx(report["check"]["capacityBtuH"] * 1055.05585262 / 3600, rel=1e-12)
    assert check.tube_pressure_drop == pytest.approx(report["check"]["tubePressureDropPsi"] * 6894.757293168,
                                                     rel=1e-12)
    assert check.capacity_ratio == english.capacity_ratio == report["check"]["capacityRatio"]
    assert check.tube_passes == english.tube_passes and isinstance(check.tube_passes, int)
    assert [finding.code for finding in check.findings] == [f["code"] for f in report["check"]["findings"]]
    # The findings' texts in the units of their object: 834 ft/min of face
    # velocity read 4.24 m/s (x 0.00508), the limit of 700 ft/min 3.56 m/s.
    texts = {finding.code: finding.text for finding in check.findings}
    assert "ft/min" in {f.code: f.text for f in english.findings}["face-velocity-high"]
    assert "ft" not in texts["face-velocity-high"] and " 3.56 m/s" in texts["face-velocity-high"]
    with pytest.raises(dataclasses.FrozenInstanceError):
        check.capacity_ratio = 1.0
    advisory, advisory_english = outcome.advisory, outcome.advisory_english
    assert isinstance(advisory, aircooler.Advisory)
    for name, key in (("least_cost", "leastCost"), ("least_area", "leastArea"), ("least_power", "leastPower")):
        design, twin, figures = getattr(advisory, name), getattr(advisory_english, name), report["advisory"][key]
        assert isinstance(design, aircooler.AdvisoryDesign)
        assert twin.bay_width == figures["bayWidthFt"]
        assert design.bay_width == pytest.approx(figures["bayWidthFt"] * 0.3048, rel=1e-12)
        # An absolute temperature on its scale: (T F + 459.67) x 5/9 K.
        assert design.air_outlet_temperature == pytest.approx(
            (figures["airOutletTemperatureF"] + 459.67) * 5 / 9, rel=1e-12)
        assert design.number_of_bays == figures["numberOfBays"] and design.binding_limit == figures["bindingLimit"]
    # The priced quantities beside the check and in each advisory design; the
    # cost basis with the power evaluation of the default prices,
    # 0.10 per kWh x 8000 h x 7.606079506308366 (10 % over 15 years).
    check = outcome.check
    assert check.quantities.bare_area == check.bare_area
    assert check.quantities.total_evaluated_cost == pytest.approx(
        check.quantities.capital_cost + check.quantities.evaluated_power_cost, rel=1e-15)
    least_area = advisory.least_area
    assert least_area.quantities.number_of_bays == least_area.number_of_bays
    assert least_area.quantities.fans_total == least_area.number_of_bays * least_area.fans_per_bay
    # Per kW in the English view; per W (1/1000 of it) in SI.
    present_worth = (1.1 ** 15 - 1) / (0.1 * 1.1 ** 15)  # 7.606079506308366
    assert advisory_english.cost_basis.power_evaluation == pytest.approx(0.10 * 8000 * present_worth, rel=1e-15)
    assert advisory.cost_basis.present_worth_factor == pytest.approx(present_worth, rel=1e-15)
    made = aircooler.Outcome(result=1, parameters=[], warnings=[], errors=[], values={}, notes=[],
                             report={"advisory": None, "check": None})
    assert made.advisory is None and made.advisory_english is None and made.check is None and made.design is None


# The exact factors from English to the coherent SI units of the dataclasses:
# 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 hp = 550 ft lbf/s = 745.69987158227022 W.
M_PER_FT, KG_PER_LB, W_PER_HP = 0.3048, 0.45359237, 745.69987158227022


def test_the_least_cost_design_and_the_frontier_in_si_against_the_reports_english_figures():
    outcome = aircooler.size(aircooler.example())
    advisory, english, report = outcome.advisory, outcome.advisory_english, outcome.report["advisory"]
    cost, figures = advisory.least_cost, report["leastCost"]
    # Costs, uses and names are the same in either units.
    assert cost.total_evaluated_cost == english.least_cost.total_evaluated_cost == figures["totalEvaluatedCost"]
    assert cost.limit_use == figures["limitUse"]
    assert list(cost.limit_use) == ["capacity", "tube-pressure-drop", "tube-velocity", "air-pressure-drop",
                                    "correction-factor", "fans"]
    assert cost.binding_limit == figures["bindingLimit"] and cost.grid_edges == tuple(figures["gridEdges"])
    assert cost.total_fan_power == pytest.approx(figures["totalFanPowerHp"] * W_PER_HP, rel=1e-15)
    quantities, twin = cost.quantities, figures["quantities"]
    for field, key, factor in (("tube_mass", "tubeMassLb", KG_PER_LB), ("bundle_mass", "bundleMassLb", KG_PER_LB),
                               ("plot_area", "plotAreaFt2", M_PER_FT ** 2), ("fan_diameter", "fanDiameterFt", M_PER_FT),
                               ("installed_motor", "installedMotorHp", W_PER_HP), ("input_power", "inputPowerKw", 1),  # kW in both
                               ("tubes_total", "tubesTotal", 1), ("sound_power_db", "soundPowerDb", 1),
                               ("total_evaluated_cost", "totalEvaluatedCost", 1)):
        assert getattr(quantities, field) == pytest.approx(twin[key] * factor, rel=1e-15), field
    assert advisory.least_cost.total_evaluated_cost <= min(advisory.least_area.total_evaluated_cost,
                                                           advisory.least_power.total_evaluated_cost)

    frontier = advisory.frontier
    assert isinstance(frontier, aircooler.Frontier) and len(frontier) == len(report["frontier"]) >= 2
    for point, point_english, figures in zip(frontier, english.frontier, report["frontier"]):
        assert isinstance(point, aircooler.FrontierPoint)
        for field, key, factor in (("bay_width", "bayWidthFt", M_PER_FT), ("tube_length", "tubeLengthFt", M_PER_FT),
                                   ("face_velocity", "faceVelocityFtMin", M_PER_FT / 60),
                                   ("bare_area", "bareAreaFt2", M_PER_FT ** 2),
                                   ("total_fan_power", "totalFanPowerHp", W_PER_HP),
                                   ("number_of_bays", "numberOfBays", 1), ("tube_rows", "tubeRows", 1),
                                   ("total_evaluated_cost", "totalEvaluatedCost", 1)):
            assert getattr(point_english, field) == figures[key], field
            assert getattr(point, field) == pytest.approx(figures[key] * factor, rel=1e-15), field
    # Its ends are the least-area and the least-power designs.
    shared = [field.name for field in dataclasses.fields(aircooler.FrontierPoint)]
    for end, design in ((frontier[0], advisory.least_area), (frontier[-1], advisory.least_power)):
        assert {name: getattr(end, name) for name in shared} == {name: getattr(design, name) for name in shared}

    # One row per point, each field under its name and units.
    rows, english_rows = frontier.table(), english.frontier.table()
    assert len(rows) == len(frontier)
    assert list(rows[0]) == ["number_of_bays", "bay_width [m]", "tube_rows", "tube_passes", "tube_length [m]",
                             "face_velocity [m/s]", "bare_area [m2]", "total_fan_power [W]", "total_evaluated_cost"]
    assert [row["bare_area [m2]"] for row in rows] == [point.bare_area for point in frontier]
    assert english_rows[-1]["total_fan_power [hp]"] == report["frontier"][-1]["totalFanPowerHp"]
    pandas = pytest.importorskip("pandas")
    assert frontier.frame().to_dict("records") == rows and isinstance(frontier.frame(), pandas.DataFrame)


def test_a_failed_call_has_no_design_and_to_dict_is_plain_data():
    outcome = aircooler.size({"project": None})
    assert outcome.result == 0
    assert outcome.design is None and outcome.design_english is None and outcome.check is None
    sized = aircooler.size(aircooler.example())
    copied = pickle.loads(pickle.dumps(sized))  # a process pool's way
    assert copied == sized and copied.design == sized.design
    data = json.loads(json.dumps(sized.to_dict()))
    assert data["design"] == dataclasses.asdict(sized.design)
    assert data["parameters"] == [list(pair) for pair in sized.parameters]
    assert data["report"] == sized.report


def test_case_notes_are_warnings_and_strict_refuses_them():
    noted = ROOT / "tests" / "tools" / "cases" / "noted-case.json"
    with pytest.warns(aircooler.CaseNoteWarning) as caught:
        outcome = aircooler.size(noted)
    assert [str(warning.message) for warning in caught] == [f"{path}: {text}" for path, text in outcome.notes]
    assert caught[0].filename == __file__  # the warning names the caller's line
    with pytest.raises(aircooler.CaseError, match="parameters.CpTubeLenght: .*did you mean CpTubeLength"):
        aircooler.size(noted, strict=True)
    with pytest.raises(aircooler.CaseError, match=r"^cases\[1\]: parameters.CpTubeLenght"):
        aircooler.size_many([aircooler.example(), noted], strict=True)
    with warnings.catch_warnings():
        warnings.simplefilter("error")
        assert aircooler.size(aircooler.example(), strict=True).result == 1  # no notes, no warning


def test_version_is_the_projects():
    declared = re.search(r"project\(aircooler VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)
    assert aircooler.__version__ == declared


def test_frame_round_trips_the_table_rows():
    pandas = pytest.importorskip("pandas")
    outcomes = aircooler.vary(aircooler.example(), "DUTY[MMBTU/H]", [9.0, 9.9, 12.0])
    rows = aircooler.table(outcomes)
    frame = aircooler.frame(outcomes)
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.columns) == list(rows[0])
    assert frame.to_dict("records") == rows
    assert frame["DUTY[MMBTU/H]"].tolist() == [9.0, 9.9, 12.0]
    assert frame["DUTY [BTU/H]"].tolist() == [9.0e6, 9.9e6, 12.0e6]


@pytest.mark.parametrize("module", [aircooler, aircooler.outcome, aircooler.cases, aircooler.units],
                         ids=lambda module: module.__name__)
def test_the_docstring_examples_run(module):
    finder = doctest.DocTestFinder()
    runner = doctest.DocTestRunner()
    tests = [test for test in finder.find(module) if test.examples]
    if importlib.util.find_spec("pandas") is None:
        tests = [test for test in tests if not test.name.endswith(".frame")]
    assert tests
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", aircooler.CaseNoteWarning)
        for test in tests:
            runner.run(test)
    assert runner.summarize(verbose=False).failed == 0


def test_the_dataclasses_read_to_six_significant_digits_and_keep_the_double():
    outcome = aircooler.size(aircooler.example())
    design = outcome.design
    # 7 ft is 2.1336 m; 2490.235777 ft2 x 0.09290304 = 231.3504740000621 m2.
    assert design.bare_area == pytest.approx(231.3504740000621, rel=1e-15)
    assert "bare_area=231.35," in repr(design) and "bay_width=2.1336," in repr(design)
    # 12 ft = 3.6576000000000004 m as a double, read as 3.6576.
    made = dataclasses.replace(design, bay_width=12 * 0.3048)
    assert made.bay_width == 12 * 0.3048 != 3.6576 and "bay_width=3.6576," in repr(made)
    assert "number_of_bays=1," in repr(design)
    assert repr(outcome.check).startswith("Check(tube_passes=1, tubes_per_row=29, ")
