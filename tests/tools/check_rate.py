#!/usr/bin/env python3
"""Checks how aircooler-size rates a cooler the engineer gives: a case's
"rate" object is rated without a flag and shown by --report and --report
--json; --rate replaces the file's object (a bad one in the file included);
bad --rate texts and bad "rate" values stop the run (exit 2) naming the key;
and a case's "rate" changes no other output.

    check_rate.py AIRCOOLER_SIZE NAPHTHA_COOLER.json
"""

import json
import os
import subprocess
import sys
import tempfile

# 2 bays of 14 ft by 40 ft, 4 rows in 4 passes, 500 ft/min: 2 x 500 x 0.85 x
# 14 x 40 x 0.075 x 60 = 2142000 lb/h of standard air, 2 fans a bay.
GIVEN = "bays=2,bayWidth=14ft,tubeLength=40ft,tubeRows=4,tubePasses=4,faceVelocity=500"
# The file's own cooler: 3 bays of 10 ft by 30 ft, 6 rows in one pass, 200
# kg/s of air (200 x 3600 / 0.45359237 = 1587330.8 lb/h), 3 fans a bay.
FILE_RATE = {"bays": 3, "bayWidth": {"value": 10, "units": "FT"}, "tubeLength": 30, "tubeRows": 6,
             "tubePasses": 1, "airFlow": {"value": 200, "units": "KG/S"}, "fansPerBay": 3}


def run(tool, *arguments):
    return subprocess.run([tool, *arguments], capture_output=True, text=True, check=False)


def expect(condition, what):
    if not condition:
        print("FAILED:", what)
        sys.exit(1)


def rated(tool, case, *arguments):
    done = run(tool, "--report", "--json", *arguments, case)
    expect(done.returncode in (0, 1), f"--report --json {arguments}: exit {done.returncode}: {done.stderr}")
    return json.loads(done.stdout).get("rated")


def main():
    tool, naphtha = sys.argv[1:]
    with open(naphtha, encoding="utf-8") as f:
        case = json.load(f)
    with tempfile.TemporaryDirectory() as folder:
        def write(name, content):
            path = os.path.join(folder, name)
            with open(path, "w", encoding="utf-8") as f:
                json.dump(content, f)
            return path

        with_rate = write("with-rate.json", dict(case, rate=FILE_RATE))
        bad_rate = write("bad-rate.json", dict(case, rate=dict(FILE_RATE, bays=0)))

        # The file's cooler, rated without a flag.
        own = rated(tool, with_rate)
        expect(own["numberOfBays"] == 3 and own["fansPerBay"] == 3 and own["tubeRows"] == 6, f"file's cooler: {own}")
        expect(abs(own["airFlowLbH"] - 200 * 3600 / 0.45359237) < 1e-6, f"file's air flow: {own['airFlowLbH']}")
        expect(own["check"]["tubePasses"] == 1, "file's passes")

        # --rate replaces it, and a file's bad "rate" is then not read.
        for path in (with_rate, bad_rate, naphtha):
            given = rated(tool, path, "--rate", GIVEN)
            expect(given["numberOfBays"] == 2 and given["bayWidthFt"] == 14 and given["tubeLengthFt"] == 40,
                   f"--rate over {path}: {given}")
            expect(given["fansPerBay"] == 2 and given["airFlowLbH"] == 2142000.0, f"--rate's air and fans: {given}")
            expect(given["check"]["tubePasses"] == 4, "--rate's passes")

        # A case without "rate" and without --rate rates nothing.
        expect(rated(tool, naphtha) is None, "no rated cooler without one")

        # A bad "rate" in the file stops the run, naming the key.
        done = run(tool, bad_rate)
        expect(done.returncode == 2 and "rate.bays: expected a whole number from 1 to 100" in done.stderr,
               f"bad file rate: {done.returncode} {done.stderr}")

        # Bad --rate texts are usage errors naming the key.
        for text, message in [
            ("bays=2,bayWidth=14kg", "--rate bayWidth: the units \"kg\" do not fit"),
            ("bays=x", "--rate bays: expected a number, got \"x\""),
            (GIVEN + ",airFlow=100", "--rate: give faceVelocity or airFlow, not both"),
            (GIVEN.replace("tubePasses=4", "tubePasses=3"), "--rate tubePasses: 3 passes in 4 rows"),
        ]:
            done = run(tool, "--rate", text, naphtha)
            expect(done.returncode == 2 and message in done.stderr and done.stdout == "",
                   f"--rate {text}: {done.returncode} {done.stderr}")

        # The rated cooler is a section of --report, in SI units with --si;
        # every other output of a case is the same with its "rate" as without.
        report = run(tool, "--report", with_rate).stdout
        expect("\nRated cooler\n" in report and "Use of each limit" in report, "the report's section")
        si = run(tool, "--report", "--si", with_rate).stdout
        expect("\nRated cooler\n" in si and "  m\n" in si[si.index("\nRated cooler\n"):], "the SI section")
        plain = write("plain.json", case)
        for arguments in ([], ["--json"], ["--csv", "--check", "--advisory"], ["--csv", "--si"]):
            ours = run(tool, *arguments, with_rate).stdout.replace(with_rate, "CASE")
            theirs = run(tool, *arguments, plain).stdout.replace(plain, "CASE")
            expect(ours == theirs, f"{arguments}: the case's rate changed the output")
        without = run(tool, "--report", plain).stdout
        expect(report.replace(with_rate, "CASE").startswith(without.replace(plain, "CASE").rstrip("\n")),
               "the report before the section is the report without it")
    print("ok")


if __name__ == "__main__":
    main()
