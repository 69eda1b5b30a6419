#!/usr/bin/env python3
"""Sweeps the design air inlet temperature of the shipped naphtha cooler and
saves a PNG of the bays, the bare tube area and the check rating's capacity
ratio against it.

    python3 sweep_plot.py [OUTPUT.png]      (default: sweep.png)

A hotter design day leaves less temperature difference to the process, so
the cooler needs more bare area (here within one bay). The check rating
rates each returned cooler on its real geometry with the field's standard
correlations; a capacity ratio below 1 (the dashed line) says that the
returned cooler would not carry its duty. A call that sizes nothing is left
as a gap in the lines.
"""

import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

import aircooler  # noqa: E402

AIR_INLET = "criterion:Air Cooler Inlet Temperature"
FIRST_F, LAST_F, STEP_F = 60.0, 120.0, 2.5
NOT_SIZED = float("nan")


def main(output):
    temperatures = [FIRST_F + i * STEP_F for i in range(int((LAST_F - FIRST_F) / STEP_F) + 1)]
    outcomes = aircooler.vary(aircooler.example(), AIR_INLET, temperatures)
    rows = aircooler.table(outcomes)
    check = [outcome.report["check"]["capacityRatio"] if outcome.report["check"] else NOT_SIZED
             for outcome in outcomes]
    panels = [
        ("bays", [row.get("CpNumberBays", NOT_SIZED) for row in rows], "tab:blue"),
        ("bare tube area (ft²)", [row.get("CpBareTubeAreaFirstService [SF]", NOT_SIZED) for row in rows], "tab:red"),
        ("check capacity ratio", check, "tab:green"),
    ]

    figure, axes = plt.subplots(len(panels), 1, sharex=True, figsize=(8, 7), dpi=100)
    for axis, (label, series, colour) in zip(axes, panels):
        axis.plot(temperatures, series, "o-", color=colour, markersize=4)
        axis.set_ylabel(label)
        axis.grid(True, alpha=0.3)
    axes[-1].axhline(1.0, color="grey", linestyle="--", linewidth=1)
    axes[0].set_ylim(bottom=0)
    axes[0].yaxis.set_major_locator(MaxNLocator(integer=True))
    axes[-1].set_xlabel("design air inlet temperature (°F)")
    axes[0].set_title("Naphtha cooler against the design air inlet temperature")
    figure.tight_layout()
    figure.savefig(output)
    print(f"{output}: {sum(row['result'] == 1 for row in rows)} of {len(rows)} temperatures sized")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sweep.png")
