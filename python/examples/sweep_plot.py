#!/usr/bin/env python3
"""Sweeps the design air inlet temperature of the shipped naphtha cooler and
saves a PNG of the bays and the bare tube area against it.

    python3 sweep_plot.py [OUTPUT.png]      (default: sweep.png)

A hotter design day leaves less temperature difference to the process, so
the cooler needs more bare area (here within one bay). A call that sizes
nothing is left as a gap in the lines.
"""

import sys

import matplotlib

matplotlib.use("Agg")  # files only, no display
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

import aircooler  # noqa: E402

AIR_INLET = "criterion:Air Cooler Inlet Temperature"
FIRST_F, LAST_F, STEP_F = 60.0, 120.0, 2.5


def main(output):
    temperatures = [FIRST_F + i * STEP_F for i in range(int((LAST_F - FIRST_F) / STEP_F) + 1)]
    rows = aircooler.table(aircooler.vary(aircooler.example(), AIR_INLET, temperatures))
    nan = float("nan")
    bays = [row.get("CpNumberBays", nan) for row in rows]
    area = [row.get("CpBareTubeAreaFirstService [SF]", nan) for row in rows]

    figure, bays_axis = plt.subplots(figsize=(8, 5), dpi=100)
    bays_axis.step(temperatures, bays, where="mid", color="tab:blue", label="bays")
    bays_axis.set_xlabel("design air inlet temperature (°F)")
    bays_axis.set_ylabel("bays", color="tab:blue")
    bays_axis.set_ylim(bottom=0)
    bays_axis.yaxis.set_major_locator(MaxNLocator(integer=True))
    area_axis = bays_axis.twinx()
    area_axis.plot(temperatures, area, "o-", color="tab:red", label="bare tube area")
    area_axis.set_ylabel("bare tube area (ft²)", color="tab:red")
    bays_axis.set_title("Naphtha cooler: bays and bare tube area against the design air inlet temperature")
    figure.legend(loc="upper left", bbox_to_anchor=(0.1, 0.88))
    figure.tight_layout()
    figure.savefig(output)
    print(f"{output}: {sum(row['result'] == 1 for row in rows)} of {len(rows)} temperatures sized")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "sweep.png")
