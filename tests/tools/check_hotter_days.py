#!/usr/bin/env python3
"""Checks the views of the hotter days of the module's design and of the
recommended (least-cost) advisory design against the --report --json
"simulation" of the module and advisory.leastCost.simulation:

- --svg FILE --hotter-days: one line per design, named in the legend, one
  point per simulated air inlet of each, one ring per capped point, the
  target outlet's dashed line at the height of the case's outlet
  temperature, which a total condenser capped at its whole duty (phi = 1,
  all liquid out) reaches exactly: the capped points lie on it; it renders
  to PNG through rsvg-convert at its stated size, both lines drawn;
- --csv --simulate: the hottest air for the duty and its margin of each
  design as the JSON gives them, the margin the hottest air less the
  design's air inlet;
- docs/method.md's tables of the shipped examples: each row of the
  module's and of the least-cost design's "Hotter days" table of each report
  and its hottest air and margin, as the report writes them, each in its own
  table.

    check_hotter_days.py AIRCOOLER_SIZE RSVG_CONVERT WORK_DIR METHOD.md CONDENSER.json CASE.json...
"""

import csv
import io
import json
import math
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_sketch import Failure, check, rendered_pixels  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
WIDTH, HEIGHT = 1000, 600
# The heading in docs/method.md before the least-cost designs' table.
LEAST_COST_TABLE = "**The shipped examples' least-cost designs**"


def simulations(tool, case):
    """The module's "simulation" and the least-cost design's."""
    run = subprocess.run([tool, "--report", "--json", case], capture_output=True, text=True)
    report = json.loads(run.stdout)
    return report["simulation"], report["advisory"]["leastCost"]["simulation"]


def check_chart(tool, rsvg, work, condenser):
    os.makedirs(work, exist_ok=True)
    svg_path = os.path.join(work, "hotter-days.svg")
    if os.path.exists(svg_path):
        os.remove(svg_path)
    run = subprocess.run([tool, "--svg", svg_path, "--hotter-days", condenser], capture_output=True, text=True)
    check(run.returncode == 0, "--hotter-days exited with %d: %s" % (run.returncode, run.stderr))
    module, least_cost = simulations(tool, condenser)
    points = module["points"] + least_cost["points"]
    capped = [p for p in points if p["capped"]]
    check(capped and any(not p["capped"] for p in points), "the condenser should be capped on some days only")
    root = ElementTree.parse(svg_path).getroot()
    check(root.get("width") == str(WIDTH) and root.get("height") == str(HEIGHT), "chart size")
    lines = [line.get("class") for line in root.iter(SVG + "polyline")]
    check(lines == ["line-0", "line-1"], "one line per design: %r" % lines)
    names = [text.text for text in root.iter(SVG + "text")]
    check("module's design" in names and "least-cost design" in names, "the legend names: %r" % names)
    drawn = [c for c in root.iter(SVG + "circle") if c.get("class") == "point"]
    rings = [c for c in root.iter(SVG + "circle") if c.get("class") == "capped"]
    check(len(drawn) == len(points), "%d points for %d air inlets" % (len(drawn), len(points)))
    check(len(rings) == len(capped) + 1, "%d rings for %d capped points and the legend" % (len(rings), len(capped)))
    target = [line for line in root.iter(SVG + "line") if line.get("class") == "target"]
    across = [line for line in target if line.get("y1") == line.get("y2") and float(line.get("x1")) < 120]
    check(across, "no target line across the plot")
    for ring in rings[:-1]:
        check(math.isclose(float(ring.get("cy")), float(across[0].get("y1")), abs_tol=0.01),
              "a capped point off the target line: %s against %s" % (ring.get("cy"), across[0].get("y1")))
    pixels = rendered_pixels(rsvg, svg_path, WIDTH, HEIGHT, 0.01, 0.6)
    check(any(b > 140 and r < 80 for r, g, b in pixels), "no line of the module's design (blue) in the image")
    check(any(g > 110 and r < 80 and b < 110 for r, g, b in pixels), "no line of the least-cost design (green)")


def check_csv(tool, cases):
    run = subprocess.run([tool, "--csv", "--simulate", *cases], capture_output=True, text=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    header = rows[0]
    check(header[-4:] == ["module hottest air for the duty [F]", "module margin [F]",
                          "advisory least-cost hottest air for the duty [F]", "advisory least-cost margin [F]"],
          "header: %r" % header[-4:])
    for row, case in zip(rows[1:], cases):
        for cells, found in zip((row[-4:-2], row[-2:]), simulations(tool, case)):
            hottest, margin = found["hottestAirInletF"], found["marginF"]
            check(cells == ["%.2f" % hottest, "%.2f" % margin], "%s: %r against %r, %r" % (case, cells, hottest, margin))
            design = found["points"][0]["airInletF"]   # the first of the default air inlets is the design's
            check(math.isclose(hottest - margin, design, abs_tol=1e-9), "%s: the margin is not over the design's air"
                  % case)


def check_docs(tool, method, cases):
    with open(method, encoding="utf-8") as f:
        text = f.read()
    # The module's table, then the least-cost designs' after its own heading.
    split = text.index(LEAST_COST_TABLE)
    tables = (text[:split], text[split:])
    for case in cases:
        report = subprocess.run([tool, "--report", case], capture_output=True, text=True).stdout
        least_cost = report.index("  Hotter days of the least-cost design")
        parts = (report[:report.index("\nAdvisory design\n")], report[least_cost:report.index("  Hotter days of",
                                                                                               least_cost + 1)])
        for part, table in zip(parts, tables):
            rows = re.findall(r"^ +([0-9.]+) +([0-9.]+) +([0-9.]+)(  capped)?$", part, re.MULTILINE)
            units = re.search(r"Air inlet (\S+) ", part).group(1)
            check(len(rows) == 3, "%s: %d rows of hotter days" % (case, len(rows)))
            for air, outlet, fraction, capped in rows:
                row = "| %s %s | %s %s | %s%s |" % (air, units, outlet, units, fraction, ", capped" if capped else "")
                check(row in table, "%s: docs/method.md lacks the row %s" % (case, row))
            hottest, margin, side = re.search(
                r"Hottest air for the duty: ([0-9.]+) \S+, ([0-9.]+) \S+ (above|below)", part).groups()
            summary = "| %s %s | %s%s %s |" % (hottest, units, "+" if side == "above" else "\u2212", margin, units)
            check(summary in table, "%s: docs/method.md lacks %s" % (case, summary))


def main(tool, rsvg, work, method, condenser, *cases):
    try:
        check_chart(tool, rsvg, work, condenser)
        check_csv(tool, [condenser, *cases])
        check_docs(tool, method, [condenser, *cases])
    except (Failure, KeyError, ValueError, IndexError, ElementTree.ParseError, OSError) as problem:
        print(problem)
        return 1
    print("the hotter days' chart and columns agree with the report")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
