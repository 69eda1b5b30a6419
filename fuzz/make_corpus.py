#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets from the shipped case files.

    fuzz/make_corpus.py [CASE.json ...]     (default: examples/*.json)

fuzz/corpus/sizing_call/<case>.bin: the whole call of each case file in the
byte format of fuzz/sizing_call_fuzzer.cpp (flags byte, then records split by
0x1E, fields by 0x1F).
fuzz/corpus/value_text/<case>-<n>.bin: each value text of a case's parameters
and each stream property of it as a value text, with its units and the units
the module converts it into, in the format of fuzz/value_text_fuzzer.cpp.
fuzz/corpus/case_file/: the case files themselves, the tool's test cases
(tests/tools/cases/*.json) and each text of the malformed-case table
(tests/tools/cases/malformed-cases.json), for fuzz/case_file_fuzzer.cpp.
"""
import glob
import json
import os
import sys

RECORD = b"\x1e"
FIELD = b"\x1f"

# The units the module converts each stream property and design parameter into.
PROPERTY_UNITS = {
    "LIQUID MASS FLOW": "LB/H", "VAPOR MASS FLOW": "LB/H", "TEMPERATURE": "DEG F", "PRESSURE": "PSI",
    "LIQUID MASS DENSITY": "PCF", "LIQUID VISCOSITY": "LB/FT/H", "LIQUID CONDUCTIVITY": "BTU/H/FT/DEG F",
    "LIQUID SPECIFIC HEAT CAPACITY": "BTU/LB/DEG F", "VAPOR MASS DENSITY": "PCF", "VAPOR VISCOSITY": "LB/FT/H",
    "VAPOR CONDUCTIVITY": "BTU/H/FT/DEG F", "VAPOR SPECIFIC HEAT CAPACITY": "BTU/LB/DEG F",
}
PARAMETER_UNITS = {
    "DUTY": "BTU/H", "CpBayWidth": "FEET", "CpTubeLength": "FEET", "CpTubeOutsideDiameterFirstService": "INCHES",
    "CpTubeWallThicknessFirstService": "INCHES", "CpBareTubeAreaFirstService": "SF",
    "OVERALL HEAT TRANSFER COEFFICIENT": "BTU/H/SF/DEG F",
    "OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT": "BTU/H/SF/DEG F",
    "OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT": "BTU/H/SF/DEG F", "CpTubePitch": "INCHES",
    "FIN THICKNESS": "INCHES", "CpTubeFinHeight": "INCHES", "CpPowerPerFan": "HP",
    "TUBE MATERIAL CONDUCTIVITY": "BTU/H/FT/DEG F",
}

# Message flag -> the code of bits 5-7 of the flags byte (kMessageFlags of the fuzzer).
MESSAGE_FLAG_CODES = {0: 0, 2: 1, -1: 2, 3: 4, 1: 7}


def text(value):
    return str(value).encode("utf-8")


def number(value):
    return repr(float(value)).encode("ascii")


def record(*fields):
    return FIELD.join(fields)


def sizing_call_seed(case):
    project = case.get("project", {})
    flags = 0
    flags |= 0x01 if case.get("metric", False) else 0
    flags |= 0x02 if case.get("applyFlag", False) else 0
    if project is None:
        flags |= 0x04
    else:
        flags |= 0x00 if project.get("valid", True) else 0x08
        flags |= 0x00 if project.get("config", True) else 0x10
    flags |= MESSAGE_FLAG_CODES.get(case.get("showMessages", 0), 0) << 5

    records = []
    for stream in case.get("streams", []):
        name, code = text(stream["name"]), text(stream.get("class", 3305))
        records.append(record(b"S", name, code))
        for prop, quantity in stream.get("properties", {}).items():
            records.append(record(b"V", name, code, text(prop), number(quantity["value"]),
                                  text(quantity.get("units", ""))))
    for category, criteria in case.get("criteria", {}).items():
        for name, quantity in criteria.items():
            records.append(record(b"C", text(category), text(name), number(quantity["value"]),
                                  text(quantity.get("units", ""))))
    parameters = case.get("parameters", [])
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    for name, value in parameters:
        records.append(record(b"P", text(name), text(value)))
    records += [record(b"W", text(t)) for t in case.get("warnings", [])]
    records += [record(b"E", text(t)) for t in case.get("errors", [])]
    return bytes([flags]) + RECORD.join(records)


def value_text_seeds(case):
    seeds = []
    parameters = case.get("parameters", [])
    if isinstance(parameters, dict):
        parameters = list(parameters.items())
    for name, value in parameters:
        if name in PARAMETER_UNITS:
            units = value.split("\n", 1)[1] if "\n" in value else ""
            seeds.append(record(text(value), text(units), text(PARAMETER_UNITS[name])))
    for stream in case.get("streams", []):
        for prop, quantity in stream.get("properties", {}).items():
            units = quantity.get("units", "")
            target = PROPERTY_UNITS.get(prop, units)
            seeds.append(record(number(quantity["value"]) + b" " + text(units), text(units), text(target)))
    return seeds


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cases = sys.argv[1:] or sorted(glob.glob(os.path.join(root, "examples", "*.json")))
    call_dir = os.path.join(root, "fuzz", "corpus", "sizing_call")
    value_dir = os.path.join(root, "fuzz", "corpus", "value_text")
    os.makedirs(call_dir, exist_ok=True)
    os.makedirs(value_dir, exist_ok=True)
    case_dir = os.path.join(root, "fuzz", "corpus", "case_file")
    os.makedirs(case_dir, exist_ok=True)
    tool_cases = os.path.join(root, "tests", "tools", "cases")
    for path in cases + sorted(glob.glob(os.path.join(tool_cases, "*.json"))):
        with open(path, "rb") as file, open(os.path.join(case_dir, os.path.basename(path)), "wb") as out:
            out.write(file.read())
    with open(os.path.join(tool_cases, "malformed-cases.json"), encoding="utf-8") as file:
        for index, row in enumerate(json.load(file)["cases"]):
            with open(os.path.join(case_dir, "malformed-%02d.json" % index), "wb") as out:
                out.write(row["text"].encode("utf-8", "surrogatepass"))
    for path in cases:
        with open(path, encoding="utf-8") as file:
            case = json.load(file)
        stem = os.path.splitext(os.path.basename(path))[0]
        with open(os.path.join(call_dir, stem + ".bin"), "wb") as out:
            out.write(sizing_call_seed(case))
        for index, seed in enumerate(value_text_seeds(case)):
            with open(os.path.join(value_dir, "%s-%02d.bin" % (stem, index)), "wb") as out:
                out.write(seed)


if __name__ == "__main__":
    main()
