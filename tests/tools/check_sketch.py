#!/usr/bin/env python3
"""Checks aircooler-size --svg on case files: the sketch's bays, fans and
dimension texts against the results the tool returns for the same case, and
the sketch rendered to PNG by a real SVG renderer (rsvg-convert) at the size
the drawing states and not blank.

    check_sketch.py AIRCOOLER_SIZE RSVG_CONVERT WORK_DIR CASE.json...
"""

import json
import os
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

SVG = "{http://www.w3.org/2000/svg}"
WIDTH, HEIGHT = 1000, 700  # the drawing's size in pixels, as the tool documents it


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def close(a, b, tolerance):
    return abs(a - b) <= tolerance


def returned(outcome, key):
    for name, text in outcome["parameters"]:
        if name == key:
            return float(text.split("\n")[0])
    raise Failure("no returned result " + key)


def read_png(path):
    """(width, height, rows of pixels as tuples) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file")
    at, chunks, header = 8, [], None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    check(depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG format %r" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def rendered_pixels(rsvg, svg_path, width, height, least, most):
    """The pixels of an SVG drawing rendered to PNG by rsvg-convert, checked to
    be width x height with between `least` and `most` of them drawn."""
    png_path = svg_path[:-4] + ".png"
    run = subprocess.run([rsvg, svg_path, "-o", png_path], capture_output=True, text=True)
    check(run.returncode == 0, "rsvg-convert failed: " + run.stderr)
    png_width, png_height, rows = read_png(png_path)
    check((png_width, png_height) == (width, height), "PNG is %d x %d" % (png_width, png_height))
    pixels = [p for row in rows for p in row]
    drawn = sum(1 for p in pixels if p != (255, 255, 255))
    check(least * len(pixels) < drawn < most * len(pixels), "%.1f %% of the image drawn"
          % (100.0 * drawn / len(pixels)))
    return pixels


def check_case(tool, rsvg, work, case):
    run = subprocess.run([tool, "--json", case], capture_output=True, text=True)
    outcome = json.loads(run.stdout)
    bays = int(returned(outcome, "CpNumberBays"))
    fans = int(returned(outcome, "Number of Fans Per Bay"))
    width = returned(outcome, "CpBayWidth")
    length = returned(outcome, "CpTubeLength")

    svg_path = os.path.join(work, os.path.basename(case) + ".svg")
    run = subprocess.run([tool, "--svg", svg_path, case], capture_output=True, text=True)
    check(run.returncode == 0, "--svg exited with %d: %s" % (run.returncode, run.stderr))
    root = ElementTree.parse(svg_path).getroot()
    check(root.get("width") == str(WIDTH) and root.get("height") == str(HEIGHT), "drawing size")

    texts = {t.get("id"): "".join(t.itertext()) for t in root.iter(SVG + "text") if t.get("id")}
    # A metric project's sketch is dimensioned in m: 1 ft = 0.3048 m.
    with open(case, encoding="utf-8") as source:
        metric = json.load(source).get("metric", False)
    unit, per_foot = ("m", 0.3048) if metric else ("ft", 1.0)
    scale = float(re.fullmatch(r"Scale: 1 %s = ([0-9.]+) px" % unit, texts["title-scale"]).group(1)) * per_foot
    tolerance = 0.002 * max(width, length)  # ft; the scale is printed to 3 decimals

    bay_rects = [r for r in root.iter(SVG + "rect") if r.get("class") == "bay"]
    check(len(bay_rects) == bays, "%d bay rectangles for %d bays" % (len(bay_rects), bays))
    for rect in bay_rects:
        check(close(float(rect.get("width")) / scale, width, tolerance), "bay drawn %s px wide" % rect.get("width"))
        check(close(float(rect.get("height")) / scale, length, tolerance),
              "bay drawn %s px long" % rect.get("height"))
    lefts = sorted(float(r.get("x")) for r in bay_rects)
    for a, b in zip(lefts, lefts[1:]):
        check(close((b - a) / scale, width, tolerance), "bays not side by side")

    circles = [c for c in root.iter(SVG + "circle") if c.get("class") == "fan"]
    check(len(circles) == bays * fans, "%d fans for %d bays of %d" % (len(circles), bays, fans))
    top = float(bay_rects[0].get("y"))
    for rect in bay_rects:
        x = float(rect.get("x"))
        inside = sorted(float(c.get("cy")) for c in circles if x < float(c.get("cx")) < x + float(rect.get("width")))
        check(len(inside) == fans, "fans of one bay")
        # Evenly spaced along the tube length: centres at (k + 1/2) L / fans.
        for k, cy in enumerate(inside):
            check(close((cy - top) / scale, (k + 0.5) * length / fans, tolerance), "fan %d at %s" % (k, cy))
    # The fans drawn are the check rating's fans (40 % of the bundle face a
    # fan serves), where the bay leaves room for them.
    report = json.loads(subprocess.run([tool, "--report", "--json", case], capture_output=True, text=True).stdout)
    check_diameter = report["check"]["fanDiameterFt"]
    if check_diameter < 0.9 * min(width, length / fans):
        for c in circles:
            check(close(2 * float(c.get("r")) / scale, check_diameter, tolerance),
                  "fan drawn %s px across, the check's %.3f ft" % (2 * float(c.get("r")), check_diameter))

    check(texts["dim-length"] == "%g %s" % (length * per_foot, unit), "length dimension " + texts["dim-length"])
    check(texts["dim-width-1"] == "%g %s" % (width * per_foot, unit), "width dimension " + texts["dim-width-1"])
    if bays > 1:
        check(texts["dim-overall"] == "%d bays x %g %s = %g %s" % (bays, width * per_foot, unit,
                                                                   bays * width * per_foot, unit), "overall width")
    check(texts["title-duty"] == "Duty: %.0f BTU/h" % returned(outcome, "DUTY"), texts["title-duty"])
    check(texts["title-bays"] == "Bays: %d" % bays, texts["title-bays"])
    check(texts["title-rows"] == "Tube rows: %d" % returned(outcome, "CpNumberTubeRows"), texts["title-rows"])
    check(texts["title-area"] == "Bare tube area: %.1f ft\u00b2" % returned(outcome, "CpBareTubeAreaFirstService"),
          texts["title-area"])
    check(texts["title-u"].startswith("U: %.2f " % returned(outcome, "OVERALL HEAT TRANSFER COEFFICIENT")),
          texts["title-u"])

    pixels = rendered_pixels(rsvg, svg_path, WIDTH, HEIGHT, 0.02, 0.8)
    # The fan outlines (blue) and the dimensions (red) are in the image.
    check(any(b > 140 and r < 80 for r, g, b in pixels), "no fan outline in the image")
    check(any(r > 150 and g < 90 and b < 80 for r, g, b in pixels), "no dimension line in the image")


def check_advisory(tool, work, case):
    """--svg with --advisory draws the least-area advisory design, titled so."""
    report = json.loads(subprocess.run([tool, "--report", "--json", case], capture_output=True, text=True).stdout)
    design = report["advisory"]["leastArea"]
    svg_path = os.path.join(work, os.path.basename(case) + ".advisory.svg")
    run = subprocess.run([tool, "--svg", svg_path, "--advisory", case], capture_output=True, text=True)
    check(run.returncode == 0, "--svg --advisory exited with %d: %s" % (run.returncode, run.stderr))
    root = ElementTree.parse(svg_path).getroot()
    texts = {t.get("id"): "".join(t.itertext()) for t in root.iter(SVG + "text") if t.get("id")}
    headings = ["".join(t.itertext()) for t in root.iter(SVG + "text") if t.get("class") == "heading"]
    check(headings[0].startswith("Advisory design (least area), plan view: "), headings[0])
    bays, fans = design["numberOfBays"], design["fansPerBay"]
    check(len([r for r in root.iter(SVG + "rect") if r.get("class") == "bay"]) == bays, "advisory bays")
    check(len([c for c in root.iter(SVG + "circle") if c.get("class") == "fan"]) == bays * fans, "advisory fans")
    # A metric project's sketch is dimensioned in m: 1 ft = 0.3048 m.
    with open(case, encoding="utf-8") as source:
        metric = json.load(source).get("metric", False)
    unit, per_foot = ("m", 0.3048) if metric else ("ft", 1.0)
    check(texts["dim-length"] == "%g %s" % (design["tubeLengthFt"] * per_foot, unit), texts["dim-length"])
    check(texts["dim-width-1"] == "%g %s" % (design["bayWidthFt"] * per_foot, unit), texts["dim-width-1"])
    check(texts["title-rows"] == "Tube rows: %d" % design["tubeRows"], texts["title-rows"])
    check(texts["title-area"] == "Bare tube area: %.1f ft\u00b2" % design["bareAreaFt2"], texts["title-area"])


def main(tool, rsvg, work, cases):
    os.makedirs(work, exist_ok=True)
    failures = 0
    for case in cases:
        try:
            check_case(tool, rsvg, work, case)
            check_advisory(tool, work, case)
            print("%s: sketch agrees with the results and renders" % case)
        except (Failure, KeyError, ValueError, AttributeError) as problem:
            failures += 1
            print("%s: %s" % (case, problem))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
