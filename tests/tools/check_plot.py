#!/usr/bin/env python3
"""Checks aircooler-size --vary ... --plot: the chart holds one point per call
that sized a cooler and one gap per call that did not (against the tool's own
--csv rows of the same study) and a cross on each line for every call that
did not, names the case and the varied input in plain words (the axis title
and the title given), and renders to PNG through rsvg-convert at its stated
size, not blank, with both series drawn.

    check_plot.py AIRCOOLER_SIZE RSVG_CONVERT WORK_DIR CASE.json VARY AXIS_TITLE TITLE
"""

import csv
import io
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_sketch import Failure, check, rendered_pixels  # noqa: E402

SVG = "{http://www.w3.org/2000/svg}"
WIDTH, HEIGHT = 1000, 600  # the chart's size in pixels, as the tool documents it


def main(tool, rsvg, work, case, vary, axis_title, title):
    os.makedirs(work, exist_ok=True)
    svg_path = os.path.join(work, "sweep.svg")
    if os.path.exists(svg_path):
        os.remove(svg_path)
    try:
        run = subprocess.run([tool, "--csv", "--vary", vary, "--plot", svg_path, case], capture_output=True, text=True)
        check(run.returncode in (0, 1), "the study exited with %d: %s" % (run.returncode, run.stderr))
        rows = list(csv.reader(io.StringIO(run.stdout)))
        results = [row[1] for row in rows[1:]]
        sized, failed = results.count("1"), results.count("0")
        check(sized >= 2 and failed >= 1, "the study should size some values and fail others: %r" % results)

        root = ElementTree.parse(svg_path).getroot()
        check(root.get("width") == str(WIDTH) and root.get("height") == str(HEIGHT), "chart size")
        points = [c for c in root.iter(SVG + "circle") if c.get("class") == "area-point"]
        bays = [r for r in root.iter(SVG + "rect") if r.get("class") == "bays-point"]
        gaps = [line for line in root.iter(SVG + "line") if line.get("class") == "gap"]
        check(len(points) == sized and len(bays) == sized, "%d and %d points for %d sized calls"
              % (len(points), len(bays), sized))
        check(len(gaps) == failed + 1, "%d gap lines for %d failed calls and the legend" % (len(gaps), failed))
        # A cross of two lines on each series per failed call; the legend's sample on the bays' colour.
        area_crosses = [line for line in root.iter(SVG + "line") if line.get("class") == "area-failed"]
        bays_crosses = [line for line in root.iter(SVG + "line") if line.get("class") == "bays-failed"]
        check(len(area_crosses) == 2 * failed and len(bays_crosses) == 2 * failed + 2,
              "%d and %d cross lines for %d failed calls" % (len(area_crosses), len(bays_crosses), failed))
        texts = {t.get("id"): "".join(t.itertext()) for t in root.iter(SVG + "text") if t.get("id")}
        check(texts["case"] == case, "the chart names the case: " + texts["case"])
        check(texts["title"] == title, "the title: " + texts["title"])
        check(texts["axis-across"] == axis_title, "the axis names the varied input: " + texts["axis-across"])

        pixels = rendered_pixels(rsvg, svg_path, WIDTH, HEIGHT, 0.01, 0.6)
        check(any(b > 140 and r < 80 for r, g, b in pixels), "no area line (blue) in the image")
        check(any(r > 150 and g < 90 and b < 80 for r, g, b in pixels), "no bays line (red) in the image")
    except (Failure, KeyError, ValueError, IndexError, ElementTree.ParseError, OSError) as problem:
        print("%s: %s" % (case, problem))
        return 1
    print("%s: the chart has every value of the study and renders" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:8]))
