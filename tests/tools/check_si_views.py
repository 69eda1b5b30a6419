#!/usr/bin/env python3
"""Checks the SI views of aircooler-size against values converted by hand:
--csv --si (SI columns named with their units), --vary --si (the study's
table), --vary --csv --si, a metric project's CSV without --si, and a batch
that mixes metric and English projects (one header: English units).

    check_si_views.py AIRCOOLER_SIZE NAPHTHA_COOLER.json GAS_AFTERCOOLER.json

The factors come from the exact definitions: 1 ft = 0.3048 m, 1 in = 25.4 mm,
1 BTU = 1055.05585262 J, 1 hp = 745.69987158227022 W, a difference of
1 deg F = 5/9 K.
"""

import csv
import io
import subprocess
import sys

FOOT = 0.3048                       # m
BTU_PER_HOUR = 1055.05585262 / 3600  # W
DEGREE_F = 5.0 / 9.0                # K, of a difference

# The module's English units, as the CSV heads them, with the SI heading
# and the factor to it.
SI_OF = {
    "BTU/H": ("kW", BTU_PER_HOUR / 1000),
    "FEET": ("m", FOOT),
    "INCHES": ("mm", 25.4),
    "SF": ("m2", FOOT * FOOT),
    "BTU/H/SF/DEG F": ("W/m2/K", BTU_PER_HOUR / (FOOT * FOOT) / DEGREE_F),
    "BTU/H/FT/DEG F": ("W/m/K", BTU_PER_HOUR / FOOT / DEGREE_F),
    "HP": ("kW", 745.69987158227022 / 1000),
    "DEG F": ("K", DEGREE_F),
}

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def close(a, b, relative=1e-9):
    return abs(a - b) <= relative * max(abs(a), abs(b), 1e-300)


def run(tool, *arguments):
    done = subprocess.run([tool, *arguments], capture_output=True, text=True)
    check(done.returncode == 0, "%s exited with %d: %s" % (" ".join(arguments), done.returncode, done.stderr))
    return done.stdout


def rows_of(text):
    return list(csv.reader(io.StringIO(text)))


def split_heading(heading):
    """'CpBayWidth [FEET]' as ('CpBayWidth', 'FEET'); a heading without units as (heading, '')."""
    if heading.endswith("]") and " [" in heading:
        key, units = heading[:-1].split(" [", 1)
        return key, units
    return heading, ""


def check_csv_columns(english, si):
    """Every SI column against its English column times the factor; the first
    column (the case, or the varied value in the units it is given in) as it
    is."""
    check(si[0][0] == english[0][0], "the first column headed %s" % si[0][0])
    for column, (english_heading, si_heading) in enumerate(zip(english[0], si[0])):
        if column == 0:
            continue
        key, units = split_heading(english_heading)
        if units not in SI_OF:
            check(si_heading == english_heading, "column %s kept as %s" % (english_heading, si_heading))
            continue
        si_units, factor = SI_OF[units]
        check(si_heading == "%s [%s]" % (key, si_units), "%s headed %s" % (english_heading, si_heading))
        for english_row, si_row in zip(english[1:], si[1:]):
            if english_row[column] == "":
                check(si_row[column] == "", "%s: an empty cell stays empty" % si_heading)
                continue
            check(close(float(si_row[column]), float(english_row[column]) * factor),
                  "%s: %s for %s %s" % (si_heading, si_row[column], english_row[column], units))


def main(tool, naphtha, gas):
    # The naphtha cooler: 1 bay of 7 ft by 41 ft, a duty of 9 900 000 BTU/h.
    english = rows_of(run(tool, "--csv", naphtha))
    si = rows_of(run(tool, "--csv", "--si", naphtha))
    check_csv_columns(english, si)
    values = dict(zip(si[0], si[1]))
    check(close(float(values["CpBayWidth [m]"]), 2.1336), "7 ft is 2.1336 m")
    check(close(float(values["CpTubeLength [m]"]), 12.4968), "41 ft is 12.4968 m")
    check(abs(float(values["DUTY [kW]"]) - 2901.404) < 1e-3, "9.9e6 BTU/h is 2901.404 kW")
    check(values["CpTubeOutsideDiameterFirstService [mm]"] == "25.4", "1 in is 25.4 mm")

    # A study: its table and its CSV in SI units.
    vary = "DUTY=9e6:9.9e6:0.9e6"
    table = run(tool, "--vary", vary, "--si", naphtha).splitlines()
    check(table[1].split() == ["DUTY", "result", "bays", "width", "m", "rows", "length", "m", "fans/bay", "bare",
                               "m2", "U", "W/m2/K", "warnings", "errors"], "the study's SI header: " + table[1])
    english_table = run(tool, "--vary", vary, naphtha).splitlines()
    last, english_last = table[-1].split(), english_table[-1].split()
    # value, units, result, bays, width, rows, length, fans, area, U, counts
    check(last[:4] == ["9900000", "BTU/H", "1", "1"], "the study's last row: " + table[-1])
    check(last[4] == "2.1336" and last[6] == "12.4968", "7 ft by 41 ft as 2.1336 m by 12.4968 m: " + table[-1])
    check(abs(float(last[8]) - float(english_last[8]) * FOOT * FOOT) < 1e-3 * float(last[8]), "the area in m2")
    check(abs(float(last[9]) - float(english_last[9]) * SI_OF["BTU/H/SF/DEG F"][1]) < 1e-3 * float(last[9]),
          "U in W/m2/K")
    check_csv_columns(rows_of(run(tool, "--vary", vary, "--csv", naphtha)),
                      rows_of(run(tool, "--vary", vary, "--csv", "--si", naphtha)))

    # A metric project's CSV is in SI without --si; a batch that mixes metric
    # and English projects keeps one header, in English units.
    metric = rows_of(run(tool, "--csv", gas))
    check("CpBayWidth [m]" in metric[0], "a metric project's CSV in SI: %s" % metric[0][:6])
    mixed = rows_of(run(tool, "--csv", gas, naphtha))
    check("CpBayWidth [FEET]" in mixed[0], "a mixed batch in English units: %s" % mixed[0][:6])
    check_csv_columns(mixed, rows_of(run(tool, "--csv", "--si", gas, naphtha)))

    # The check columns name their SI units.
    checked = rows_of(run(tool, "--csv", "--check", "--si", naphtha))
    check(checked[0][-9:] == ["check capacity ratio", "check service U [W/m2/K]", "check face velocity [m/s]",
                              "check air pressure drop [Pa]", "check fan power [kW]",
                              "check tube pressure drop [kPa]", "check allowed tube pressure drop [kPa]",
                              "check wall heat-transfer factor", "check findings"],
          "the check columns: %s" % checked[0][-9:])
    english_checked = rows_of(run(tool, "--csv", "--check", naphtha))
    face_si, face_english = float(checked[1][-7]), float(english_checked[1][-7])
    check(abs(face_si - face_english * FOOT / 60) < 0.001 * face_si, "face velocity %s m/s for %s ft/min"
          % (face_si, face_english))
    # 1 psi = 4.4482216152605 N / (0.0254 m)^2 = 6.894757293168 kPa.
    for column in (-4, -3):
        drop_si, drop_english = float(checked[1][column]), float(english_checked[1][column])
        check(abs(drop_si - drop_english * 6.894757293168) < 0.001 * drop_si,
              "tube pressure drop %s kPa for %s psi" % (drop_si, drop_english))
    # A factor has no units: the same in both views.
    check(checked[1][-2] == english_checked[1][-2], "the wall factor %s as %s" % (checked[1][-2], english_checked[1][-2]))

    for failure in failures:
        print(failure)
    print("%d problems" % len(failures) if failures else "the SI views agree with the hand conversions")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
