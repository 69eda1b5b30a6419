#!/usr/bin/env python3
"""Checks the views of the module's design on hotter days against its
--report --json "simulation":

- --svg FILE --hotter-days: one point per simulated air inlet, one ring per
  capped point, the target outlet's dashed line at the height of the case's
  outlet temperature, which a total condenser capped at its whole duty
  (phi = 1, all liquid out) reaches exactly: the capped points lie on it; it
  renders to PNG through rsvg-convert at its stated size, the line drawn;
- --csv --simulate: the hottest air for the duty and its margin as the JSON
  gives them, the margin the hottest air less the design's air inlet;
- docs/method.md's table of the shipped examples: each row of each report's
  "Hotter days" table and its hottest air and margin, as the report writes
  them.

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


def simulation(tool, case):
    run = subprocess.run([tool, "--report", "--json", case], capture_output=True, text=True)
    return json.loads(run.stdout)["simulation"]


def check_chart(tool, rsvg, work, condenser):
    os.makedirs(work, exist_ok=True)
    svg_path = os.path.join(work, "hotter-days.svg")
    if os.path.exists(svg_path):
        os.remove(svg_path)
    run = subprocess.run([tool, "--svg", svg_path, "--hotter-days", condenser], capture_output=True, text=True)
    check(run.returncode == 0, "--hotter-days exited with %d: %s" % (run.returncode, run.stderr))
    points = simulation(tool, condenser)["points"]
    capped = [p for p in points if p["capped"]]
    check(capped and any(not p["capped"] for p in points), "the condenser should be capped on some days only")
    root = ElementTree.parse(svg_path).getroot()
    check(root.get("width") == str(WIDTH) and root.get("height") == str(HEIGHT), "chart size")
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
    check(any(b > 140 and r < 80 for r, g, b in pixels), "no line of the design (blue) in the image")


def check_csv(tool, cases):
    run = subprocess.run([tool, "--csv", "--simulate", *cases], capture_output=True, text=True)
    rows = list(csv.reader(io.StringIO(run.stdout)))
    header = rows[0]
    check(header[-2:] == ["module hottest air for the duty [F]", "module margin [F]"], "header: %r" % header[-2:])
    for row, case in zip(rows[1:], cases):
        found = simulation(tool, case)
        hottest, margin = found["hottestAirInletF"], found["marginF"]
        check(row[-2] == "%.2f" % hottest and row[-1] == "%.2f" % margin, "%s: %r against %r, %r"
              % (case, row[-2:], hottest, margin))
        design = found["points"][0]["airInletF"]   # the first of the default air inlets is the design's
        check(math.isclose(hottest - margin, design, abs_tol=1e-9), "%s: the margin is not over the design's air"
              % case)


def check_docs(tool, method, cases):
    with open(method, encoding="utf-8") as f:
        text = f.read()
    for case in cases:
        report = subprocess.run([tool, "--report", case], capture_output=True, text=True).stdout
        rows = re.findall(r"^ +([0-9.]+) +([0-9.]+) +([0-9.]+)(  capped)?$", report, re.MULTILINE)
        units = re.search(r"Air inlet (\S+) ", report).group(1)
        check(len(rows) == 3, "%s: %d rows of hotter days" % (case, len(rows)))
        for air, outlet, fraction, capped in rows:
            row = "| %s %s | %s %s | %s%s |" % (air, units, outlet, units, fraction, ", capped" if capped else "")
            check(row in text, "%s: docs/method.md lacks the row %s" % (case, row))
        hottest, margin, side = re.search(r"Hottest air for the duty: ([0-9.]+) \S+, ([0-9.]+) \S+ (above|below)",
                                          report).groups()
        summary = "| %s %s | %s%s %s |" % (hottest, units, "+" if side == "above" else "\u2212", margin, units)
        check(summary in text, "%s: docs/method.md lacks %s" % (case, summary))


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
