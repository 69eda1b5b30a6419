"""The tool's figures of the report's objects (aircooler.outcome.FIGURES,
exported once by the tool) against the package's views of them: the report
objects hold exactly its figures, the check dataclass has a field for each,
the page's units views are its units and SI factors, and the page's tables
name only its figures."""

import dataclasses
import re

import pytest

import aircooler
from aircooler.outcome import FIGURES
from aircooler.web import MAX_SWEEP_VALUES, create_app
from conftest import EXAMPLES, ROOT


@pytest.fixture(scope="module")
def client():
    return create_app().test_client()


def keys(table):
    return [figure["key"] for figure in FIGURES[table]]


def test_the_figures_are_the_tools_export():
    # (FIGURES is the tool's export as read: the export of /api/schema is held to it below.)
    assert set(FIGURES) == {"rating", "check", "advisory", "frontier", "quantities", "costBasis", "rated", "simulation",
                            "hotterDays"}


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_report_objects_and_the_check_dataclass_hold_exactly_the_figures(example):
    outcome = aircooler.size(example)
    report = outcome.report
    assert list(report["rating"]) == keys("rating")
    assert list(report["check"]) == keys("check")
    assert list(report["quantities"]) == keys("quantities")
    for design in ("leastCost", "leastArea", "leastPower"):
        assert list(report["advisory"][design]) == keys("advisory") + ["quantities", "simulation"]
        assert list(report["advisory"][design]["quantities"]) == keys("quantities")
        assert list(report["advisory"][design]["simulation"]) == list(report["simulation"])
    assert report["advisory"]["frontier"]
    assert all(list(point) == keys("frontier") for point in report["advisory"]["frontier"])
    assert list(report["advisory"]["costBasis"]) == keys("costBasis")
    assert list(report["simulation"]) == ["points"] + keys("hotterDays")
    assert report["simulation"]["points"] and all(list(point) == keys("simulation")
                                                  for point in report["simulation"]["points"])
    # A field for each figure, in order, named without the English units
    # word of its key, since the Check holds SI units and its twin English ones.
    fields = [field.name for field in dataclasses.fields(outcome.check)]
    assert fields[-1] == "quantities" and len(fields) == len(set(fields)) == len(keys("check")) + 1
    named = dict(zip(keys("check"), fields))
    assert {key: named[key] for key in ("bareAreaFt2", "airFlowLbH", "faceVelocityFtMin", "insideDiameterIn",
                                        "tubePressureDropPsi", "totalFanPowerHp", "capacityBtuH",
                                        "airPressureDropPa", "capacityRatio", "serviceU")} == {
        "bareAreaFt2": "bare_area", "airFlowLbH": "air_flow", "faceVelocityFtMin": "face_velocity",
        "insideDiameterIn": "inside_diameter", "tubePressureDropPsi": "tube_pressure_drop",
        "totalFanPowerHp": "total_fan_power", "capacityBtuH": "capacity", "airPressureDropPa": "air_pressure_drop",
        "capacityRatio": "capacity_ratio", "serviceU": "service_u"}
    assert not [field for field in fields if re.search(r"_(ft2?|in|lb_h|ft_min|ft_s|psi|hp|btu_h|btu_h_f|f)$", field)]
    assert outcome.check_english.air_flow == report["check"]["airFlowLbH"]
    advisory = [field.name for field in dataclasses.fields(outcome.advisory.least_area)]
    assert advisory[-2:] == ["quantities", "simulation"]
    assert len(advisory) == len(set(advisory)) == len(keys("advisory")) + 2
    quantities = [field.name for field in dataclasses.fields(outcome.check.quantities)]
    assert len(quantities) == len(set(quantities)) == len(keys("quantities"))
    assert outcome.check_english.quantities.bundle_mass == report["quantities"]["bundleMassLb"]
    frontier = [field.name for field in dataclasses.fields(outcome.advisory.frontier[0])]
    assert len(frontier) == len(set(frontier)) == len(keys("frontier"))
    basis = [field.name for field in dataclasses.fields(outcome.advisory.cost_basis)]
    assert len(basis) == len(set(basis)) == len(keys("costBasis"))
    assert "air_outlet_temperature" in advisory and "bay_width" in advisory


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_page_s_units_views_are_the_figures_units(client, example):
    page = client.post("/api/size", data=example.read_bytes(), content_type="application/json").get_json()
    views = {path: view for path, view in page["figureUnits"].items() if not path.startswith("results.")}
    expected = {}
    objects = [("rating", "rating", page["rating"]), ("check", "check", page["check"]),
               ("quantities", "quantities", page["quantities"])]
    for name in ("leastCost", "leastArea", "leastPower"):
        objects += [(f"advisory.{name}", "advisory", page["advisory"][name]),
                    (f"advisory.{name}.quantities", "quantities", page["advisory"][name]["quantities"])]
    objects += [(f"advisory.frontier[{index}]", "frontier", point)
                for index, point in enumerate(page["advisory"]["frontier"])]
    # The hotter days of the module's design and of each advisory design.
    for path, days in [("simulation", page["simulation"])] + [
            (f"advisory.{name}.simulation", page["advisory"][name]["simulation"])
            for name in ("leastCost", "leastArea", "leastPower")]:
        objects.append((path, "hotterDays", days))
        objects += [(f"{path}.points[{index}]", "simulation", point) for index, point in enumerate(days["points"])]
    for path, table, values in objects:
        for figure in FIGURES[table]:
            value = values[figure["key"]]
            # A view for each number with units, a temperature on its scale
            # with the scale's offset (140 F is 333.15 K).
            if not figure["units"] or not isinstance(value, (int, float)):
                continue
            si = ((value * figure["siFactor"] + figure["siOffset"], figure["siUnits"]) if figure["siUnits"]
                  else (None, None))
            if figure["onScale"]:
                assert si == (pytest.approx((value + 459.67) * 5 / 9, rel=1e-12), "K")
            expected[f"{path}.{figure['key']}"] = [figure["units"], *si]
    assert views.keys() == expected.keys()
    for path, view in views.items():
        assert view == [expected[path][0], pytest.approx(expected[path][1], rel=1e-15), expected[path][2]], path


def test_the_schema_endpoint_gives_the_figures_and_the_sweep_limit(client):
    assert client.get("/api/schema").get_json() == {"figures": FIGURES, "mostSweepValues": MAX_SWEEP_VALUES}


def test_the_page_names_only_the_tools_figures():
    script = (ROOT / "python" / "aircooler" / "web" / "static" / "page.js").read_text()
    listed = re.search(r"const CHECK_FIGURES = \[([^\]]*)\]", script).group(1)
    shown = re.findall(r'"([A-Za-z]+)"', listed)
    assert shown and set(shown) <= set(keys("check"))
    for name in ("LIMIT_USE", "BINDING_LIMIT", "GRID_EDGES"):
        assert re.search(rf'const {name} = "([A-Za-z]+)"', script).group(1) in keys("advisory")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_every_temperature_of_the_dataclasses_converts_on_its_scale_or_as_a_difference(example):
    # A temperature on its scale in K = (F + 459.67) x 5/9 (140 F is 333.15 K);
    # a difference (the LMTD) in K = F x 5/9.
    outcome = aircooler.size(example)
    objects = [("check", outcome.check, outcome.check_english)]
    objects += [("advisory", getattr(outcome.advisory, name), getattr(outcome.advisory_english, name))
                for name in ("least_cost", "least_area", "least_power")]
    seen = set()
    for table, si, english in objects:
        for figure in FIGURES[table]:
            if figure["units"] != "F":
                continue
            field = dataclasses.fields(si)[keys(table).index(figure["key"])].name
            offset = 459.67 if figure["onScale"] else 0.0
            assert getattr(si, field) == pytest.approx((getattr(english, field) + offset) * 5 / 9, rel=1e-12), field
            seen.add((field, figure["onScale"]))
    assert ("air_outlet_temperature", True) in seen and ("lmtd", False) in seen
