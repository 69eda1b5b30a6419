#!/usr/bin/env python3
"""Checks that the advisory design's views of one run agree: the report's
section leads with the least-cost design, then least area and least power,
then the quantities and the frontier's table; that table shows at most 12
rows in ascending area, its first row the least-area design and its last the
least-power one (the frontier's two ends); the least-area and least-cost
columns of --csv --advisory are the report's figures of those designs; and
the chart of --svg --frontier is well-formed XML with one point for each
design of the frontier, the three designs named, the module's design left
out exactly when one of its limits' uses in the report is above 1, and the
least-cost marker on a frontier point exactly when the report does not say
that the least-cost design is off the frontier.

    check_advisory_views.py AIRCOOLER_SIZE WORK_DIR CASE.json...
"""

import csv
import io
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
MOST_FRONTIER_ROWS = 12
NAMES = {"least cost", "least area", "least power"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(tool, *args):
    done = subprocess.run([tool, *args], capture_output=True, text=True)
    check(done.returncode in (0, 1), f"{args}: exit {done.returncode}: {done.stderr}")
    return done.stdout


def cells(line):
    """A line of a table split at runs of two spaces or more."""
    return re.split(r"\s{2,}", line.strip())


def design_columns(section):
    """The figure rows of the section's first table by label: Module, Least
    cost, Least area, Least power."""
    lines = section.split("\n")
    heading = lines.index(next(line for line in lines if line.startswith("  Quantity")))
    check(cells(lines[heading])[1:5] == ["Module", "Least cost", "Least area", "Least power"],
          "the table's columns: " + lines[heading])
    rows = {}
    for line in lines[heading + 1:]:
        if not line.startswith("  ") or line.startswith("  Use of each limit"):
            break
        parts = cells(line)
        rows[parts[0]] = parts[1:5]
    return rows


def limit_uses(section):
    lines = section.split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("  Limit "))
    uses = {}
    for line in lines[start + 1:]:
        if line.startswith("  A design is held"):
            break
        parts = cells(line)
        uses[parts[0]] = parts[1:5]
    return uses


def frontier_table(section):
    lines = section.rstrip("\n").split("\n")
    start = next(i for i, line in enumerate(lines) if line.startswith("  Bays  Width"))
    end = next((i for i, line in enumerate(lines) if line.startswith("  Hotter days of ")), len(lines))
    return [cells(line) for line in lines[start + 2:end]]


def check_case(tool, work, case):
    report = run(tool, "--report", case)
    section = report[report.index("\nAdvisory design\n"):]
    marks = ["  Least cost, the recommended design: ", "  Least area: ", "  Least power: ", "  Priced quantities",
             "  Area-power frontier: ", "  Hotter days of the least-cost design",
             "  Hotter days of the least-area design", "  Hotter days of the least-power design"]
    at = [section.find(mark) for mark in marks]
    check(-1 not in at and at == sorted(at), f"the section's order: {list(zip(marks, at))}")

    figures = design_columns(section)
    count = int(re.search(r"Area-power frontier: the (\d+) designs?", section).group(1))
    rows = frontier_table(section)
    check(len(rows) == min(count, MOST_FRONTIER_ROWS), f"{len(rows)} frontier rows of {count}")
    areas = [float(row[5]) for row in rows]
    check(areas == sorted(areas) and len(set(areas)) == len(areas), f"areas not ascending: {areas}")

    def as_row(column):
        """A design's figures as the frontier's table writes them."""
        return [figures["Bays"][column], figures["Bay width"][column],
                figures["Tube rows"][column] + "/" + figures["Tube passes"][column], figures["Tube length"][column],
                figures["Face velocity of standard air"][column], figures["Bare tube area (physical)"][column],
                figures["Fan shaft power, whole cooler"][column]]
    check(rows[0][:7] == as_row(2), f"the frontier's first row {rows[0]} is not the least-area design {as_row(2)}")
    check(rows[-1][:7] == as_row(3), f"the frontier's last row {rows[-1]} is not the least-power design {as_row(3)}")

    # The CSV's columns of the least-area and the least-cost design.
    table = list(csv.DictReader(io.StringIO(run(tool, "--csv", "--advisory", case))))
    check(len(table) == 1, "one CSV row")
    row = table[0]
    total = section[section.index("  Priced quantities"):]
    costs = next(cells(line) for line in total.split("\n") if line.startswith("  Total evaluated cost"))[1:5]
    for prefix, column in (("advisory", 2), ("advisory least-cost", 1)):
        pairs = [("bays", "Bays", 0), ("bay width [ft]", "Bay width", 0.005), ("tube length [ft]", "Tube length", 0.005),
                 ("rows", "Tube rows", 0), ("passes", "Tube passes", 0), ("bare area [ft2]", "Bare tube area (physical)", 0),
                 ("total fan power [hp]", "Fan shaft power, whole cooler", 0)]
        for name, label, tolerance in pairs:
            got, shown = float(row[f"{prefix} {name}"]), float(figures[label][column])
            check(abs(got - shown) <= tolerance, f"{prefix} {name}: the CSV gives {got}, the report {shown}")
    check(float(row["advisory least-cost total evaluated cost"]) == float(costs[1]),
          f"least-cost cost: the CSV gives {row['advisory least-cost total evaluated cost']}, the report {costs[1]}")

    # The chart.
    chart = os.path.join(work, os.path.basename(case) + ".svg")
    run(tool, "--svg", chart, "--frontier", case)
    root = ElementTree.parse(chart).getroot()
    points = [c for c in root.iter(SVG + "circle") if c.get("class") == "frontier-point"]
    check(len(points) == count, f"{len(points)} points drawn for a frontier of {count}")
    named = set()
    for text in root.iter(SVG + "text"):
        if text.get("class") == "mark-label":
            named.update(text.text.split(", "))
    check(NAMES <= named, f"the chart names {named}")
    caption = next(t.text for t in root.iter(SVG + "text") if t.get("id") == "caption")
    captions = " ".join(t.text for t in root.iter(SVG + "text") if t.get("class") == "case")
    module_fails = any(not (float(uses[0]) <= 1.0) if uses[0] != "n/a" else True
                       for uses in limit_uses(section).values())
    check(("left out" in captions) == module_fails and ("module's design" in named) == (not module_fails),
          f"the module's design: uses above 1 {module_fails}, caption {captions!r}")
    check(caption.startswith(f"The {count} design"), f"the caption: {caption!r}")
    # The least-cost diamond's centre: the x of its top corner, the y of its right one.
    diamond = next(p for p in root.iter(SVG + "polygon") if p.get("class") == "least-cost").get("points").split()
    centre = (diamond[0].split(",")[0], diamond[1].split(",")[1])
    on = any((c.get("cx"), c.get("cy")) == centre for c in points)
    off_said = "least-cost design is not on the area-power frontier" in re.sub(r"\s+", " ", section)
    check(on != off_said, f"the least-cost design on the chart's frontier {on}, the report says it is off {off_said}")
    return count, len(rows)


def main():
    tool, work, cases = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(work, exist_ok=True)
    failed = False
    for case in cases:
        try:
            count, shown = check_case(tool, work, case)
            print(f"{case}: a frontier of {count}, {shown} rows shown")
        except Failure as failure:
            print(f"{case}: {failure}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
