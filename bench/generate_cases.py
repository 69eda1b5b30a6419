#!/usr/bin/env python3
"""Writes a folder of generated case files for studies at scale: the shipped
naphtha cooler with its duty and flows scaled by a random multiple (from a
tenth to 4000 times, evenly on a log scale, so that the fits lie from one bay
to about 100, and a few of the largest find none) and a random design air
inlet temperature (80 to 110 deg F), as a Monte Carlo of process conditions
would draw them.

    bench/generate_cases.py FOLDER COUNT [--seed N] [--apply-share F]

The files are case-0000000.json, case-0000001.json, ... (sorted by name in
the order drawn); the same seed gives the same cases. With --apply-share, that
share of the cases (drawn apart, so that the cases are otherwise the same)
asks for the host's applyFlag, as a batch mixing cases of two studies would.
"""

import argparse
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "naphtha-cooler.json")
DUTY = 9.9e6  # BTU/h, the example's
FLOW = 150000.0  # lb/h, the example's liquid flow at each end


def case_template():
    """The example as a text with its fields to fill: @FLOW@ (both ends),
    @DUTY@ and @AIR@, the design air inlet temperature."""
    with open(EXAMPLE) as file:
        case = json.load(file)
    for stream in case["streams"]:
        stream["properties"]["LIQUID MASS FLOW"]["value"] = "@FLOW@"
    for pair in case["parameters"]:
        if pair[0] == "DUTY":
            pair[1] = "@DUTY@\nBTU/H"
    case["criteria"]["DHE AIR COOLER"]["Air Cooler Inlet Temperature"]["value"] = "@AIR@"
    return json.dumps(case, separators=(",", ":")).replace('"@FLOW@"', "@FLOW@").replace('"@AIR@"', "@AIR@")


def write_folder(folder, count, seed=20, apply_share=0.0):
    os.makedirs(folder, exist_ok=True)
    template = case_template()
    draw = random.Random(seed)
    draw_apply = random.Random(seed + 1)
    for i in range(count):
        multiple = 10.0 ** draw.uniform(-1.0, 3.6)
        text = (template.replace("@FLOW@", f"{FLOW * multiple:.6g}").replace("@DUTY@", f"{DUTY * multiple:.6g}")
                .replace("@AIR@", f"{draw.uniform(80.0, 110.0):.4g}"))
        if apply_share > 0.0 and draw_apply.random() < apply_share:
            text = text.replace('"applyFlag":false', '"applyFlag":true', 1)
        with open(os.path.join(folder, f"case-{i:07d}.json"), "w") as file:
            file.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder")
    parser.add_argument("count", type=int)
    parser.add_argument("--seed", type=int, default=20)
    parser.add_argument("--apply-share", type=float, default=0.0)
    arguments = parser.parse_args()
    write_folder(arguments.folder, arguments.count, arguments.seed, arguments.apply_share)
    return 0


if __name__ == "__main__":
    sys.exit(main())
