"""The tool's figures of the report's objects (aircooler.outcome.FIGURES,
exported once by the tool) against the package's views of them: the report
objects hold exactly its figures, the check dataclass has a field for each,
the page's units views are its units and SI factors, and the page's tables
name only its figures."""

import dataclasses
import json
import re

import pytest

import aircooler
from aircooler import _native
from aircooler.outcome import FIGURES
from aircooler.web import MAX_SWEEP_VALUES, create_app
from conftest import EXAMPLES, ROOT


@pytest.fixture(scope="module")
def client():
    return create_app().test_client()


def keys(table):
    return [figure["key"] for figure in FIGURES[table]]


def test_the_figures_are_the_tools_export():
    assert FIGURES == json.loads(_native.figure_schema())
    assert set(FIGURES) == {"rating", "check", "advisory", "quantities", "costBasis"}


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_report_objects_and_the_check_dataclass_hold_exactly_the_figures(example):
    outcome = aircooler.size(example)
    report = outcome.report
    assert list(report["rating"]) == keys("rating")
    assert list(report["check"]) == keys("check")
    assert list(report["quantities"]) == keys("quantities")
    for design in ("leastArea", "leastPower"):
        assert list(report["advisory"][design]) == keys("advisory") + ["quantities"]
        assert list(report["advisory"][design]["quantities"]) == keys("quantities")
    assert list(report["advisory"]["costBasis"]) == keys("costBasis")
    # bayWidthFt -> bay_width_ft, airFlowLbH -> air_flow_lb_h
    snake = lambda table: [re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", key).lower() for key in keys(table)]
    assert [field.name for field in dataclasses.fields(outcome.check)] == snake("check") + ["quantities"]
    assert outcome.check.air_flow_lb_h == report["check"]["airFlowLbH"]
    assert [field.name for field in dataclasses.fields(outcome.check.quantities)] == snake("quantities")
    assert outcome.check.quantities.bundle_mass_lb == report["quantities"]["bundleMassLb"]
    advisory = outcome.advisory
    for name, design in (("leastArea", advisory.least_area), ("leastPower", advisory.least_power)):
        assert [field.name for field in dataclasses.fields(design)] == snake("advisory") + ["quantities"]
        assert design.bay_width_ft == report["advisory"][name]["bayWidthFt"]
        assert design.quantities.total_evaluated_cost == report["advisory"][name]["quantities"]["totalEvaluatedCost"]
    assert [field.name for field in dataclasses.fields(advisory.cost_basis)] == snake("costBasis")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_page_s_units_views_are_the_figures_units(client, example):
    page = client.post("/api/size", data=example.read_bytes(), content_type="application/json").get_json()
    views = {path: view for path, view in page["figureUnits"].items() if not path.startswith("results.")}
    expected = {}
    objects = [("rating", "rating", page["rating"]), ("check", "check", page["check"])]
    objects += [(f"advisory.{name}", "advisory", page["advisory"][name]) for name in ("leastArea", "leastPower")]
    for path, table, values in objects:
        for figure in FIGURES[table]:
            value = values[figure["key"]]
            # A view for each number with units; none for a temperature on its
            # scale, whose SI value is not a difference's.
            if not figure["units"] or figure["onScale"] or not isinstance(value, (int, float)):
                continue
            si = (value * figure["siFactor"], figure["siUnits"]) if figure["siUnits"] else (None, None)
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
    assert re.search(r'const BINDING_LIMIT = "([A-Za-z]+)"', script).group(1) in keys("advisory")
