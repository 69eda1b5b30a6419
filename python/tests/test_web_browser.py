"""The web page in headless Chromium: the server started by the test, the
example loaded and sized, the results, the check, the three advisory designs
and their frontier chart, a price of the check options moving the least-cost
design, the sketch and a sweep seen on the page; a bad units text noted beside its field, and a
note beside an other parameter that the form still reads as it is; a case
text holding a script shown as text; the page at 1280 x 800 and at 400 px
wide, no wider than its window; a refused case taking the earlier results
off the page. A screenshot of the sized example is saved as
BUILD/web/page.png, and one at each width as BUILD/web/page-WIDTH.png.

Skipped only when Chromium or its driver is not installed (Debian's chromium
and chromium-driver; scripts/test.sh installs them with python3-selenium and
sets AIRCOOLER_REQUIRE_BROWSER=1, under which a missing browser fails).
"""

import json
import os
import re
import shutil
import socket
import subprocess
import sys

import pytest

import aircooler
from conftest import BUILD, EXAMPLES

CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
pytestmark = pytest.mark.skipif(
    not (CHROMIUM and DRIVER) and os.environ.get("AIRCOOLER_REQUIRE_BROWSER") != "1",
    reason="Chromium is not installed: apt-get install chromium chromium-driver python3-selenium to run the page's "
           "browser test")

# The tool's sketch is this many pixels wide (tools/sketch/include/sketch/cooler_sketch.h).
SKETCH_WIDTH = 1000
WAIT_SECONDS = 20


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture(scope="module")
def page_address():
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "aircooler.web", "--port", str(port)], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, env=dict(os.environ))
    try:
        line = server.stdout.readline()
        assert f"http://127.0.0.1:{port}/" in line, line
        yield f"http://127.0.0.1:{port}/"
    finally:
        server.terminate()
        server.wait(timeout=10)


@pytest.fixture(scope="module")
def browser():
    from selenium import webdriver
    from selenium.webdriver.chrome.options import Options
    from selenium.webdriver.chrome.service import Service

    options = Options()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1600,2000"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(DRIVER), options=options)
    yield driver
    driver.quit()


def wait_for(browser, condition):
    from selenium.webdriver.support.ui import WebDriverWait
    return WebDriverWait(browser, WAIT_SECONDS).until(lambda _: condition())


def by_xpath(browser, path):
    return browser.find_element("xpath", path)


def row_of(browser, section, label):
    return by_xpath(browser, f"//div[@id='{section}']/div[label[text()='{label}']]")


def set_text(field, text):
    field.clear()
    field.send_keys(text)


def size_and_wait(browser):
    browser.execute_script("document.getElementById('status').textContent = ''")
    browser.find_element("id", "size").click()
    wait_for(browser, lambda: browser.find_element("id", "status").text not in ("", "Sizing…"))


def note_beside(row):
    return row.find_element("xpath", "following-sibling::*[1][contains(@class, 'note')]")


@pytest.fixture(scope="module")
def loaded_page(browser, page_address):
    browser.get(page_address)
    wait_for(browser, lambda: browser.execute_script("return document.body.dataset.ready") == "true")
    return browser


@pytest.fixture
def sized_example(loaded_page):
    """The page with the example loaded into the form afresh and sized."""
    loaded_page.find_element("id", "units-english").click()
    loaded_page.find_element("id", "load-example").click()
    size_and_wait(loaded_page)
    return loaded_page


def test_the_example_sized_on_the_page(sized_example):
    browser = sized_example
    expected = aircooler.size(aircooler.example()).report
    assert browser.find_element("id", "result-code").text == "1"
    bays = by_xpath(browser, "//table[@id='module-results']//tr[td[1][text()='CpNumberBays']]/td[2]")
    assert bays.text == str(int(aircooler.size(aircooler.example()).values["CpNumberBays"][0]))
    ratio = by_xpath(browser, "//table[@id='check-figures']//tr[@data-figure='capacityRatio']/td[2]")
    assert float(ratio.text) == pytest.approx(expected["check"]["capacityRatio"], rel=1e-3)
    assert browser.find_elements("css selector", "#check-findings li")
    designs = browser.find_element("id", "designs").text
    assert "The module's design" in designs and "Binding limit" in designs
    # The advisory designs appear when the report carries them; until then
    # the page says that they are not available.
    if isinstance(expected.get("advisory"), dict):
        assert "Advisory: least area" in designs and "Advisory: least fan power" in designs
        assert "Advisory: least cost" in designs
    else:
        assert "not available" in browser.find_element("id", "advisory-note").text
    sketch = browser.find_element("id", "sketch")
    wait_for(browser, lambda: browser.execute_script("return arguments[0].naturalWidth", sketch) > 0)
    assert sketch.is_displayed()
    assert browser.execute_script("return arguments[0].naturalWidth", sketch) == SKETCH_WIDTH
    shots = BUILD / "web"
    shots.mkdir(parents=True, exist_ok=True)
    assert browser.save_screenshot(str(shots / "page.png"))


def test_the_tables_are_headed_by_the_tools_figures(sized_example):
    browser = sized_example
    from aircooler.outcome import FIGURES
    labels = {figure["key"]: figure["label"] for figure in FIGURES["check"]}
    for row in browser.find_elements("css selector", "#check-figures tr[data-figure]"):
        assert row.find_element("tag name", "td").text == labels[row.get_attribute("data-figure")]
    designs = [row.find_element("tag name", "td").text
               for row in browser.find_elements("css selector", "#designs tr")[1:]]
    own_rows = ("limitUse", "bindingLimit", "gridEdges")
    limits = ["capacity", "tube-pressure-drop", "tube-velocity", "air-pressure-drop", "correction-factor", "fans"]
    advisory_keys = {figure["key"] for figure in FIGURES["advisory"]}
    assert designs == ([figure["label"] for figure in FIGURES["advisory"] if figure["key"] not in own_rows] +
                       [f"Use of the limit: {limit}" for limit in limits] +
                       ["Binding limit", "Ends of the grid reached"] +
                       [figure["label"] for figure in FIGURES["quantities"] if figure["key"] not in advisory_keys])


def test_the_hotter_days_table_and_chart_are_the_reports(sized_example):
    # The module's design, then each advisory design: two cells each per air
    # inlet, a hottest air each, a line and its points each on the chart.
    browser = sized_example
    report = aircooler.size(aircooler.example()).report
    designs = [report["simulation"]] + [report["advisory"][name]["simulation"]
                                        for name in ("leastCost", "leastArea", "leastPower")]
    rows = browser.find_elements("css selector", "#hotter-days tr[data-point]")
    assert len(rows) == len(designs[0]["points"])
    for index, row in enumerate(rows):
        cells = row.find_elements("tag name", "td")
        assert float(cells[0].text.split()[0]) == pytest.approx(designs[0]["points"][index]["airInletF"], rel=1e-3)
        for d, days in enumerate(designs):
            point = days["points"][index]
            assert float(cells[1 + 2 * d].text.split()[0]) == pytest.approx(point["processOutletF"], rel=1e-3)
            assert float(cells[2 + 2 * d].text.split()[0]) == pytest.approx(point["dutyFraction"], rel=1e-3)
    hottest = browser.find_element("id", "hottest-air").text.split("\n")
    assert [line.split(":")[0] for line in hottest] == [
        "Hottest air for the duty, " + name
        for name in ("module's design", "least-cost design", "least-area design", "least-power design")]
    for d, days in enumerate(designs):
        dots = browser.find_elements("css selector", f"#hotter-days-chart circle.outlet.design-{d}")
        assert len(dots) == len(days["points"])
        assert browser.find_elements("css selector", f"#hotter-days-chart path.chart-line.design-{d}")
    assert browser.find_elements("css selector", "#hotter-days-chart line.chart-target")


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_form_of_an_opened_case_sizes_as_the_case(sized_example, example):
    # What "Open case file" and "Save case file" do with a case: fill the
    # form, and build the case back from it.
    case = json.loads(example.read_text())
    formed = sized_example.execute_script("loadCase(arguments[0]); return caseOfForm().item", case)
    assert lists_of(aircooler.size(formed)) == lists_of(aircooler.size(case))


def test_what_the_form_does_not_show_is_kept(sized_example):
    case = aircooler.example()
    case["parameters"] += [["CpTubeLenght", "30 FEET"], ["DUTY", "1 BTU/H"]]  # misspelt, given twice
    case["streams"].append({"name": "SPARE", "class": 3105, "properties": {}})
    case["criteria"]["OTHER"] = {"x": {"value": 1, "units": "K"}}
    case["applyFlag"] = True
    formed = sized_example.execute_script("loadCase(arguments[0]); return caseOfForm().item", case)
    assert formed["applyFlag"] is True and formed["streams"][2]["name"] == "SPARE" and "OTHER" in formed["criteria"]
    assert formed["parameters"][-2:] == [["CpTubeLenght", "30 FEET"], ["DUTY", "1 BTU/H"]]
    assert aircooler.size(formed).notes == aircooler.size(case).notes


def lists_of(outcome):
    return outcome.result, outcome.parameters, outcome.warnings, outcome.errors


def design_cells(browser, figure):
    """The texts of a row of the designs' table: the module's, then the
    least-cost, least-area and least-power designs'."""
    row = browser.find_element("css selector", f"#designs tr[data-figure='{figure}']")
    return [cell.text for cell in row.find_elements("tag name", "td")[1:]]


def test_the_three_designs_and_the_frontier_show_and_a_price_from_the_panel_moves_the_cost(sized_example):
    browser = sized_example
    report = aircooler.size(aircooler.example()).report["advisory"]
    heads = [cell.text for cell in browser.find_elements("css selector", "#designs tr:first-child th")]
    assert heads == ["Figure", "The module's design", "Advisory: least cost", "Advisory: least area",
                     "Advisory: least fan power"]
    names = ("leastCost", "leastArea", "leastPower")
    assert design_cells(browser, "bindingLimit")[1:] == [report[name]["bindingLimit"] for name in names]
    assert design_cells(browser, "gridEdges")[1:] == [", ".join(report[name]["gridEdges"]) or "none"
                                                     for name in names]
    # A use of 0.885 reads to 4 digits; the bundle mass a whole number of lb.
    assert design_cells(browser, "limitUse.tube-pressure-drop")[1] == \
        f"{report['leastCost']['limitUse']['tube-pressure-drop']:.4g}"
    mass = design_cells(browser, "quantities.bundleMassLb")[1].splitlines()[0]
    assert mass == f"{round(report['leastCost']['quantities']['bundleMassLb'])} lb"
    # The frontier: a dot for each design on it, and the three designs marked.
    wait_for(browser, lambda: browser.find_elements("css selector", "#frontier-chart svg"))
    assert browser.find_element("id", "frontier-chart").is_displayed()
    assert len(browser.find_elements("css selector", "#frontier-chart circle.chart-dot")) == len(report["frontier"])
    marked = [mark.get_attribute("data-design") for mark in browser.find_elements("css selector",
                                                                                 "#frontier-chart .chart-mark")]
    assert marked == list(names)
    labels = browser.execute_script(
        "return [...document.querySelectorAll('#frontier-chart text')].map((label) => label.textContent)")
    assert {"least cost", "least area", "least fan power", "Bare tube area (ft2)", "Fan shaft power (hp)"} <= set(labels)

    # Three times the default price of bare area, given in the panel and
    # sent with the case: the least-cost design's total is the package's at
    # that price.
    price = row_of(browser, "check-options", "Price of bare tube area (per ft2 when no units)")
    value, units = price.find_elements("tag name", "input")
    set_text(value, "300")
    set_text(units, "1/FT2")
    size_and_wait(browser)
    case = aircooler.example()
    case["check"] = {"areaCost": {"value": 300, "units": "1/FT2"}}
    priced = aircooler.size(case).report["advisory"]["leastCost"]["totalEvaluatedCost"]
    assert priced != report["leastCost"]["totalEvaluatedCost"]
    assert design_cells(browser, "advisory.totalEvaluatedCost")[1] == str(round(priced))
    value.clear()
    units.clear()


def test_a_sweep_draws_its_three_charts(sized_example):
    browser = sized_example
    from selenium.webdriver.support.ui import Select
    Select(browser.find_element("id", "sweep-name")).select_by_value("criterion:Air Cooler Inlet Temperature")
    for field, value in (("sweep-from", "80"), ("sweep-to", "110"), ("sweep-step", "10")):
        set_text(browser.find_element("id", field), value)
    browser.find_element("id", "sweep-run").click()
    wait_for(browser, lambda: browser.find_elements("css selector", "#sweep-chart svg"))
    assert "4 values" in browser.find_element("id", "sweep-note").text
    for series in ("bays", "area", "ratio"):
        assert len(browser.find_elements("css selector", f"#sweep-chart circle.{series}")) == 4


def test_a_bad_units_text_is_noted_beside_its_field(sized_example):
    browser = sized_example
    duty = row_of(browser, "design-parameters", "DUTY")
    set_text(duty.find_elements("tag name", "input")[1], "MMBTU/HOUR")
    size_and_wait(browser)
    note = note_beside(duty)
    assert "MMBTU/HOUR" in note.text and "units" in note.text
    # The key path in the tooltip, not in the words.
    assert note.get_attribute("title") == "parameters.DUTY" and "parameters.DUTY" not in note.text


def test_a_note_on_an_other_parameter_leaves_the_form_readable(sized_example):
    # A note beside an other parameter's row was read back as one of the
    # rows: the sweep answered "Cannot read properties of undefined" and
    # saving the case threw.
    browser = sized_example
    case = aircooler.example()
    case["parameters"].append(["CpTubeLenght", "30 FEET"])  # misspelt: a note
    browser.execute_script("loadCase(arguments[0])", case)
    size_and_wait(browser)
    other = by_xpath(browser, "//div[@id='other-parameters']/div[contains(@class, 'row')]")
    assert note_beside(other).get_attribute("title") == "parameters.CpTubeLenght"
    saved = browser.execute_script("return caseOfForm().item")  # what "Save case file" writes
    assert saved["parameters"][-1] == ["CpTubeLenght", "30 FEET"]
    assert [pair[0] for pair in saved["parameters"]].count("CpTubeLenght") == 1
    from selenium.webdriver.support.ui import Select
    Select(browser.find_element("id", "sweep-name")).select_by_value("criterion:Air Cooler Inlet Temperature")
    for field, value in (("sweep-from", "80"), ("sweep-to", "90"), ("sweep-step", "10")):
        set_text(browser.find_element("id", field), value)
    browser.find_element("id", "sweep-run").click()
    note = browser.find_element("id", "sweep-note")
    wait_for(browser, lambda: note.text not in ("", "Sizing the sweep…"))
    assert note.text.startswith("2 values"), note.text


def test_a_refused_option_is_shown_beside_its_field_and_metric_shows_si_first(sized_example):
    browser = sized_example
    fan = row_of(browser, "check-options", "Fan efficiency (fraction)")
    set_text(fan.find_elements("tag name", "input")[0], "3")
    size_and_wait(browser)
    # The reader's "check.fanEfficiency: expected a fraction ...", said as
    # what to give, the key path in the tooltip.
    assert note_beside(fan).text == "Give a fraction above 0 and at most 1."
    assert note_beside(fan).get_attribute("title") == "check.fanEfficiency"
    assert "cannot be sized" in browser.find_element("id", "status").text
    fan.find_elements("tag name", "input")[0].clear()
    browser.find_element("id", "units-metric").click()  # the project metric, sized again
    size_and_wait(browser)
    face = by_xpath(browser, "//table[@id='check-figures']//tr[@data-figure='faceVelocityFtMin']")
    shown, beside = (cell.text for cell in face.find_elements("tag name", "td")[1:])
    assert shown.endswith(" m/s") and beside.endswith(" ft/min")
    # 1 ft/min = 0.3048 / 60 m/s
    assert float(shown.split()[0]) == pytest.approx(float(beside.split()[0]) * 0.3048 / 60, rel=1e-3)


def test_a_metric_project_shows_its_temperatures_findings_and_charts_in_si(sized_example):
    import re
    from selenium.webdriver.support.ui import Select
    browser = sized_example
    browser.find_element("id", "units-metric").click()
    size_and_wait(browser)
    # An advisory design's air outlet temperature on its scale: K = (F + 459.67) x 5/9.
    # The least-area design's cell: the figure, and the other system's below it.
    row = by_xpath(browser, "//table[@id='designs']//tr[td[1][text()='Air outlet temperature']]")
    cell = row.find_elements("tag name", "td")[2]
    beside = cell.find_element("css selector", "span.beside").text
    shown = cell.text.replace(beside, "").strip()
    assert shown.endswith(" K") and beside.endswith(" F")
    assert float(shown.split()[0]) == pytest.approx((float(beside.split()[0]) + 459.67) * 5 / 9, rel=1e-3)
    # The frontier over the SI views' m2 and kW.
    labels = browser.execute_script(
        "return [...document.querySelectorAll('#frontier-chart text')].map((label) => label.textContent)")
    assert {"Bare tube area (m2)", "Fan shaft power (kW)"} <= set(labels)
    findings = [item.text for item in browser.find_elements("css selector", "#check-findings li")]
    assert findings and any(" kW" in text for text in findings)
    for text in findings:
        assert not re.search(r"\d (BTU/h|ft2?|ft/min|ft/s|in|psi|hp)\b", text), text
    Select(browser.find_element("id", "sweep-name")).select_by_value("criterion:Air Cooler Inlet Temperature")
    for field, value in (("sweep-from", "25"), ("sweep-to", "35"), ("sweep-step", "10")):
        set_text(browser.find_element("id", field), value)
    browser.execute_script("document.getElementById('sweep-note').textContent = ''")
    browser.find_element("id", "sweep-run").click()
    note = browser.find_element("id", "sweep-note")
    wait_for(browser, lambda: note.text not in ("", "Sizing the sweep…"))
    assert note.text.startswith("2 values"), note.text
    labels = browser.execute_script(
        "return [...document.querySelectorAll('#sweep-chart text.chart-label')].map((label) => label.textContent)")
    assert "Bare tube area (m2, as returned)" in labels and not [label for label in labels if "ft2" in label]


def test_a_case_text_holding_a_script_is_shown_as_text(sized_example):
    browser = sized_example
    hostile = "<script>window.injected = 1</script><b>bold</b>"
    temperature = row_of(browser, "stream-inlet", "temperature")
    set_text(temperature.find_elements("tag name", "input")[1], hostile)
    size_and_wait(browser)
    assert hostile in note_beside(temperature).text
    assert browser.execute_script("return window.injected") is None
    assert browser.execute_script("return document.scripts.length") == 1  # page.js alone
    assert not browser.find_elements("css selector", "#case-form .note b")


# The sizes a page must fit: a laptop's window and a phone's width.
WINDOWS = [(1280, 800), (400, 800)]
# The smallest text that reads on screen, in CSS pixels.
SMALLEST_TEXT_PX = 11


@pytest.fixture(params=WINDOWS, ids=lambda size: f"{size[0]}x{size[1]}")
def window(loaded_page, request):
    """The page reloaded in a window of the size, its console emptied first."""
    width, height = request.param
    browser = loaded_page
    browser.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
    browser.get_log("browser")
    browser.refresh()
    wait_for(browser, lambda: browser.execute_script("return document.body.dataset.ready") == "true")
    yield browser, width
    browser.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
    browser.refresh()
    wait_for(browser, lambda: browser.execute_script("return document.body.dataset.ready") == "true")


def units_texts_cut_short(browser):
    """Each units text the page offers that some units field cuts short: one
    field of a stream, of a design parameter and of a check option, and the
    sweep's, each given every text of its list."""
    return browser.execute_script("""
        const cut = [];
        for (const field of [...document.querySelectorAll("#stream-inlet .row input[list]"),
                             ...document.querySelectorAll("#design-parameters .row input[list]"),
                             ...document.querySelectorAll("#check-options .row input[list]"),
                             document.getElementById("sweep-units")]) {
          if (field.clientWidth === 0) cut.push(`${field.id || field.getAttribute("aria-label")}: not shown`);
          const kept = field.value;
          for (const option of document.getElementById(field.getAttribute("list")).options) {
            field.value = option.value;
            if (field.scrollWidth > field.clientWidth) cut.push(`${option.value} in ${field.id || field.getAttribute("aria-label")}`);
          }
          field.value = kept;
        }
        return cut;""")


def test_the_page_fits_its_window(window):
    browser, width = window
    assert browser.execute_script("return window.innerWidth") == width
    browser.find_element("id", "units-english").click()
    browser.find_element("id", "load-example").click()
    size_and_wait(browser)
    assert units_texts_cut_short(browser) == []  # the sweep's field shown now
    sketch = browser.find_element("id", "sketch")
    wait_for(browser, lambda: browser.execute_script("return arguments[0].naturalWidth", sketch) > 0)
    from selenium.webdriver.support.ui import Select
    Select(browser.find_element("id", "sweep-name")).select_by_value("criterion:Air Cooler Inlet Temperature")
    for field, value in (("sweep-from", "80"), ("sweep-to", "100"), ("sweep-step", "10")):
        set_text(browser.find_element("id", field), value)
    browser.find_element("id", "sweep-run").click()
    wait_for(browser, lambda: browser.find_elements("css selector", "#sweep-chart svg"))
    shots = BUILD / "web"
    shots.mkdir(parents=True, exist_ok=True)
    browser.save_screenshot(str(shots / f"page-{width}.png"))

    # No horizontal scroll: the page no wider than the window's width
    # inside its scroll bar.
    assert browser.execute_script("return document.documentElement.scrollWidth") <= \
        browser.execute_script("return document.documentElement.clientWidth")
    # Every column of the designs' table inside the table's frame, which
    # does not scroll.
    frame = browser.execute_script("""
        const frame = document.getElementById("designs").parentElement, box = frame.getBoundingClientRect();
        const cells = [...document.querySelectorAll("#designs tr:first-child th, #designs tr:last-child td")];
        return {scrolls: frame.scrollWidth > frame.clientWidth, cells: cells.length,
                outside: cells.filter((cell) => { const r = cell.getBoundingClientRect();
                                                  return r.left < box.left - 0.5 || r.right > box.right + 0.5; })
                              .map((cell) => cell.textContent)};""")
    assert frame == {"scrolls": False, "cells": 10, "outside": []}
    # The sketch's and the chart's smallest text at least 11 px on screen:
    # each font size times the scale at which its picture is shown.
    svg = browser.execute_script("return lastAnswer.sketches.module.svg")
    sketch_scale = sketch.size["width"] / browser.execute_script("return arguments[0].naturalWidth", sketch)
    smallest = min(float(size) for size in re.findall(r"font-size:\s*([0-9.]+)px", svg))
    assert smallest * sketch_scale >= SMALLEST_TEXT_PX
    chart = browser.execute_script("""
        const svg = document.querySelector("#sweep-chart svg");
        const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
        return Math.min(...[...svg.querySelectorAll("text")].map((t) => parseFloat(getComputedStyle(t).fontSize))) * scale;""")
    assert chart >= SMALLEST_TEXT_PX
    # Nothing the browser counts as an error: a missing favicon was one.
    assert [entry for entry in browser.get_log("browser") if entry["level"] == "SEVERE"] == []


def results_shown(browser):
    return [browser.find_element("id", section).is_displayed() for section in ("results", "sketch-panel")]


@pytest.mark.parametrize("typed, said", [
    ("25O", '"25O" is not a number.'),                                                # a letter O for a zero
    ("250,5", '"250,5" is not a number; write the decimal point as a point: 250.5.'),  # a decimal comma
])
def test_a_refused_case_takes_the_earlier_results_off_the_page(sized_example, typed, said):
    browser = sized_example
    assert results_shown(browser) == [True, True]
    temperature = row_of(browser, "stream-inlet", "temperature")
    value = temperature.find_elements("tag name", "input")[0]
    set_text(value, typed)
    size_and_wait(browser)
    assert results_shown(browser) == [False, False]
    assert browser.execute_script("return lastAnswer") is None
    note = note_beside(temperature)
    assert note.text == said
    assert note.get_attribute("title") == "streams[0].properties.TEMPERATURE.value"
    assert "at-fault" in value.get_attribute("class")
    assert "at-fault" not in temperature.find_elements("tag name", "input")[1].get_attribute("class")
    set_text(value, "250")
    size_and_wait(browser)
    assert results_shown(browser) == [True, True] and not browser.find_elements("css selector", "#case-form .note")


def test_a_result_of_0_is_headed_not_sized(sized_example):
    browser = sized_example
    # Air leaving at 300 F, hotter than the 250 F naphtha coming in: the
    # module sizes nothing and returns 0.
    exit_temperature = row_of(browser, "air-temperatures", "Air Cooler Exit Temperature")
    set_text(exit_temperature.find_elements("tag name", "input")[0], "300")
    size_and_wait(browser)
    assert browser.find_element("id", "result-code").text == "0"
    assert browser.find_element("id", "result-title").text == "Not sized"
    assert browser.find_element("id", "status").text.startswith("Not sized: the module returned 0")


def rate_field(browser, key):
    return browser.find_element("id", f"rate-{key}")


def rate_and_wait(browser):
    browser.execute_script("document.getElementById('rate-note').textContent = ''")
    browser.find_element("id", "rate-run").click()
    wait_for(browser, lambda: browser.find_element("id", "rate-note").text != "Rating…" and (
        browser.find_elements("css selector", "#rated-figures tr") or browser.find_element("id", "rate-note").text))


def test_a_cooler_rated_on_the_page_is_the_packages_rating(sized_example):
    browser = sized_example
    # Prefilled from the module's design: the example's 1 bay of 7 ft by 41 ft, 4 rows, one pass.
    design = aircooler.size(aircooler.example()).design_english
    assert rate_field(browser, "bays").get_attribute("value") == str(design.number_of_bays)
    assert float(rate_field(browser, "bayWidth").get_attribute("value")) == design.bay_width
    assert float(rate_field(browser, "tubeLength").get_attribute("value")) == design.tube_length
    assert rate_field(browser, "tubePasses").get_attribute("value") == "1"
    # 2 bays of 14 ft by 40 ft, 4 rows in 4 passes, 500 ft/min, the fans left to the rule.
    for key, text in [("bays", "2"), ("bayWidth", "14"), ("tubeLength", "40"), ("tubeRows", "4"),
                      ("tubePasses", "4"), ("faceVelocity", "500"), ("fansPerBay", "")]:
        set_text(rate_field(browser, key), text)
    rate_and_wait(browser)
    expected = aircooler.rate(aircooler.example(), aircooler.Cooler(
        bays=2, bay_width=14 * 0.3048, tube_length=40 * 0.3048, tube_rows=4, tube_passes=4,
        face_velocity=500 * 0.00508)).rated_english

    def shown(key):
        return by_xpath(browser, f"//table[@id='rated-figures']//tr[@data-figure='{key}']/td[2]").text

    assert shown("numberOfBays") == "2" and shown("fansPerBay") == str(expected.fans_per_bay) == "2"
    assert shown("airFlowLbH") == "2142000 lb/h"
    assert float(shown("capacityRatio")) == pytest.approx(expected.capacity_ratio, rel=1e-3)
    holds = by_xpath(browser, f"//table[@id='rated-figures']//tr[@data-limit='{expected.binding_limit}']/td[3]")
    assert holds.text == "holds it"
    assert browser.find_elements("css selector", "#rated-findings li")
    # The hotter days gain the rated cooler's, last: its margin as the package's.
    hottest = browser.find_element("id", "hottest-air").text.split("\n")
    assert hottest[-1].startswith("Hottest air for the duty, rated cooler")
    days = aircooler.rate(aircooler.example(), aircooler.Cooler(
        bays=2, bay_width=14 * 0.3048, tube_length=40 * 0.3048, tube_rows=4, tube_passes=4,
        face_velocity=500 * 0.00508)).simulation("rated", english=True)
    assert days.hottest_air_inlet is not None and f"margin over the design's air inlet: {days.margin:.2f} F" in hottest[-1]
    assert browser.find_elements("css selector", "#hotter-days-chart path.chart-line.design-4")
    browser.execute_script("document.getElementById('rate-panel').scrollIntoView()")
    shots = BUILD / "web"
    shots.mkdir(parents=True, exist_ok=True)
    assert browser.save_screenshot(str(shots / "rate.png"))
    # A bad value is refused, naming the key.
    set_text(rate_field(browser, "bays"), "0")
    rate_and_wait(browser)
    assert browser.find_element("id", "rate-note").text == "rate.bays: expected a whole number from 1 to 100"
    # Prefilled from the least-area advisory design (the example has one).
    from selenium.webdriver.support.ui import Select
    advisory = aircooler.size(aircooler.example()).advisory_english
    Select(browser.find_element("id", "rate-from")).select_by_value("leastArea")
    assert rate_field(browser, "bays").get_attribute("value") == str(advisory.least_area.number_of_bays)
    assert float(rate_field(browser, "faceVelocity").get_attribute("value")) == \
        advisory.least_area.face_velocity
