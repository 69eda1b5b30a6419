"""aircooler.size against the command-line tool, the forms a case may take,
the values read from the returned texts, and the cases the reader refuses."""

import json
import math
import subprocess
import sys

import pytest

import aircooler
from conftest import EXAMPLES, ROOT, as_tool_object, run_tool, tool_outcomes

TOOL_CASES = ROOT / "tests" / "tools" / "cases"


@pytest.mark.parametrize("path", EXAMPLES, ids=lambda path: path.name)
def test_examples_agree_with_the_tool_exactly(path):
    (expected,) = tool_outcomes(path)
    (expected_report,) = tool_outcomes("--report", path)
    outcome = aircooler.size(path)
    assert outcome.result == 1
    assert as_tool_object(outcome) == expected
    # The check, read before the report, is the report's (without its search
    # for the advisory designs).
    checked = {key: value for key, value in expected_report.items() if not key.startswith("advisory")}
    assert outcome._read("check_report") == checked
    assert outcome.check.capacity_ratio == expected_report["check"]["capacityRatio"]
    assert outcome.report == expected_report
    assert outcome.notes == []
    assert outcome.report["check"]["capacityRatio"] > 0
    # The advisory designs ride with the check: each carries its duty.
    for name in ("leastCost", "leastArea", "leastPower"):
        design = outcome.report["advisory"][name]
        assert design["capacityRatio"] >= 1.0 and design["bindingLimit"]


def test_the_report_of_a_call_that_sized_nothing_says_why():
    path = TOOL_CASES / "null-project.json"
    (expected,) = tool_outcomes("--report", path)
    report = aircooler.size(path).report
    assert report == expected
    assert report["rating"] is None and report["check"] is None and report["checkNote"]
    assert report["advisory"] is None and report["advisoryNote"]


def test_every_form_of_a_case_gives_the_same_outcome():
    path = ROOT / "examples" / "naphtha-cooler.json"
    text = path.read_text()
    forms = [path, str(path), text, text.encode("utf-8"), json.loads(text), aircooler.example()]
    outcomes = [aircooler.size(form) for form in forms]
    assert all(outcome == outcomes[0] for outcome in outcomes[1:])


def test_notes_are_the_tools_case_notes(monkeypatch):
    monkeypatch.chdir(TOOL_CASES)
    _, _, err = run_tool("--json", "noted-case.json")
    with pytest.warns(aircooler.CaseNoteWarning):
        notes = aircooler.size("noted-case.json").notes
    assert [f"aircooler-size: noted-case.json: note: {path}: {text}" for path, text in notes] == err.splitlines()
    assert "did you mean CpTubeLength?" in dict(notes)["parameters.CpTubeLenght"]


def test_values_read_each_returned_number_and_its_units():
    # A null project fails before the module reads anything, so the lists come
    # back as passed: the values are those of the texts given here.
    case = {"project": None, "parameters": [
        ["HOT INLET STREAM", "FEED"],             # not a number: no value
        ["DUTY", "2000000\nBTU/H"],
        ["DUTY", "5\nMMBTU/H"],                   # a second entry: the host reads the first
        ["CpTubeLength", "  +12.5 FEET  "],
        ["CpNumberTubeRows", "4"],
        ["CpBayWidth", "inf\nFEET"],
        ["CpTubePitch", " +-Infinity IN"],           # sent as null by the extension, read again from the text
        ["CpFinPitch", "1e999"],                  # beyond a double: not a number
    ]}
    outcome = aircooler.size(case)
    assert outcome.result == 0
    assert outcome.values == {"DUTY": (2e6, "BTU/H"), "CpTubeLength": (12.5, "FEET"), "CpNumberTubeRows": (4.0, ""),
                              "CpBayWidth": (math.inf, "FEET"), "CpTubePitch": (-math.inf, "IN")}


def test_values_of_a_sizing_are_its_texts_as_numbers():
    outcome = aircooler.size(ROOT / "examples" / "naphtha-cooler.json")
    assert len(outcome.values) == 19
    for name, text in outcome.parameters:
        number, _, units = text.partition("\n")
        assert outcome.values[name] == (float(number), units)


def test_example_is_the_shipped_naphtha_cooler():
    _, printed, _ = run_tool("--example")
    assert aircooler.example() == json.loads((ROOT / "examples" / "naphtha-cooler.json").read_text())
    assert aircooler.example() == json.loads(printed)


def test_the_shared_table_of_malformed_cases():
    table = json.loads((TOOL_CASES / "malformed-cases.json").read_text())
    assert table["cases"]
    for row in table["cases"]:
        with pytest.raises(aircooler.CaseError) as refused:
            aircooler.size(row["text"].encode("utf-8"))
        assert str(refused.value).startswith(row["expected"]), row["text"]


@pytest.mark.parametrize("name", ["malformed.json", "unknown-key.json", "wrong-type.json", "no-such-case.json",
                                  "check-bad-units.json", "check-unknown-key.json"])
def test_a_bad_file_is_named_as_the_tool_names_it(name, monkeypatch):
    monkeypatch.chdir(TOOL_CASES)
    status, _, err = run_tool(name)
    assert status == 2
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size(name)
    assert f"aircooler-size: {refused.value}\n" == err


@pytest.mark.parametrize("case, message", [
    ({"streams": [{"properties": {"TEMPERATURE": {"value": 250, "unit": "DEG F"}}}]},
     'streams[0].properties.TEMPERATURE: unknown key "unit"'),
    ({"parameters": {"DUTY": 5}}, "parameters.DUTY: expected a string, got the number 5"),
    # Values that JSON cannot hold are named by the same key path.
    ({"streams": [{"properties": {"TEMPERATURE": {"value": math.nan}}}]},
     "streams[0].properties.TEMPERATURE.value: the number nan is not finite"),
    ({"criteria": {"DHE AIR COOLER": {"Air Cooler Inlet Temperature": {"value": -math.inf}}}},
     "criteria.DHE AIR COOLER.Air Cooler Inlet Temperature.value: the number -inf is not finite"),
    ({"warnings": ["a", {"b"}]}, "warnings[1]: expected a JSON value, got set"),
    ({"parameters": {1: "x"}}, "parameters: a key must be a string, got int 1"),
    ({"parameters": {"\udce9": "x"}}, "parameters: a key holds a lone surrogate, which UTF-8 cannot hold"),
    ({"warnings": ["a", "\udce9"]}, "warnings[1]: the text holds a lone surrogate, which UTF-8 cannot hold"),
    # A whole number beyond a double (the reader quotes the first 80 of its
    # digits, as it quotes the number in a text), and a float where the reader
    # wants a whole number.
    ({"streams": [{"properties": {"TEMPERATURE": {"value": 10 ** 5000}}}]},
     "streams[0].properties.TEMPERATURE.value: the number 1" + "0" * 79 + "... is out of range"),
    ({"streams": [{"class": -10 ** 400}]}, "streams[0].class: the number -1" + "0" * 78 + "... is out of range"),
    ({"streams": [{"class": 3305.0}]},
     "streams[0].class: expected a whole number from 0 to 4294967295, got the number 3305.0"),
    # A NUL byte is written as \x00, not the end of the message.
    ({"a\0b": 1}, 'the case: unknown key "a\\x00b"'),
])
def test_a_malformed_dict_names_the_key_path(case, message):
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size(case)
    assert str(refused.value) == message


@pytest.mark.parametrize("number", [2 ** 32 - 1, 2 ** 32, 2 ** 64 - 1, 2 ** 64, -2 ** 63, -2 ** 63 - 1, 10 ** 308],
                         ids=lambda number: f"{'-' if number < 0 else ''}{abs(number).bit_length()}-bits")
def test_a_whole_number_in_a_dict_reads_as_its_digits_in_a_text(number):
    # A class code: a whole number from 0 to 2^32 - 1. Beyond 64 bits the
    # number is the nearest double.
    text = '{"project": null, "streams": [{"name": "A", "class": %d}]}' % number
    outcomes = []
    for form in (text.encode("ascii"), {"project": None, "streams": [{"name": "A", "class": number}]}):
        try:
            outcomes.append(aircooler.size(form).result)
        except aircooler.CaseError as refused:
            outcomes.append(str(refused))
    assert outcomes[0] == outcomes[1]


def test_a_key_given_twice_is_refused_as_in_a_text():
    # A str subclass with a hash of its own lets a dict hold a key twice.
    class Spelled(str):
        def __hash__(self):
            return 1

        def __eq__(self, other):
            return self is other

    case = {"parameters": {"DUTY": "1"}, Spelled("parameters"): {"DUTY": "2"}}
    assert len(case) == 2
    message = 'the case: the key "parameters" occurs twice'
    for form in (b'{"parameters": {"DUTY": "1"}, "parameters": {"DUTY": "2"}}', case):
        with pytest.raises(aircooler.CaseError) as refused:
            aircooler.size(form)
        assert str(refused.value) == message


EMPTIED_BY_REPR = """
import sys, aircooler
case = {}
class Emptying:
    def __repr__(self):
        case.clear()
        reused = ["Z" * 7 + str(i) for i in range(1000)]  # the freed keys' memory taken again
        return "<emptied>"
case["".join(sys.argv[1:-1]) * int(sys.argv[-1])] = [{Emptying(): 1}]  # a key made here, held by the case alone
try:
    aircooler.size(case)
except aircooler.CaseError as refused:
    print(refused)
"""


@pytest.mark.parametrize("pieces, times, path", [
    (["stre", "ams"], 1, "streams"),
    (["s"], 1 << 20, "s" * 80 + "..."),  # a key of 1 MiB, its memory given back to the system when freed
])
def test_a_key_repr_that_empties_the_case_leaves_the_key_path_whole(pieces, times, path):
    # The message names a key that is not a string by its repr, which runs
    # Python code: here it frees the case and the key of the path above it.
    # The child process may crash, so the case is sized there.
    run = subprocess.run([sys.executable, "-c", EMPTIED_BY_REPR, *pieces, str(times)], capture_output=True, text=True)
    assert (run.returncode, run.stdout) == (0, f"{path}[0]: a key must be a string, got Emptying <emptied>\n")


def without_twice_given_keys(pairs):
    keys = [key for key, _ in pairs]
    if len(set(keys)) < len(keys):
        raise ValueError("a key given twice")
    return dict(pairs)


def test_a_dict_reads_as_its_json_text_reads():
    # A dict is given to the case-file reader value by value, from its Python
    # objects: the outcome, or the refusal, must be its text's, for the table's
    # rows that a dict can hold and for the examples.
    table = json.loads((TOOL_CASES / "malformed-cases.json").read_text())
    texts = [row["text"] for row in table["cases"]] + [path.read_text() for path in EXAMPLES]
    compared = 0
    for text in texts:
        try:
            case = json.loads(text, object_pairs_hook=without_twice_given_keys)
        except ValueError:
            continue
        if not isinstance(case, dict):
            continue
        outcomes = []
        for form in (text.encode("utf-8"), case):
            try:
                outcomes.append(aircooler.size(form))
            except aircooler.CaseError as refused:
                outcomes.append(str(refused))
        assert outcomes[0] == outcomes[1], text
        compared += 1
    assert compared > len(EXAMPLES)


LARGEST_TEXT = 64 << 20


def padded(size):
    """A case text of `size` bytes: a null project and white space."""
    text = b'{"project": null}'
    return text + b" " * (size - len(text))


@pytest.mark.parametrize("form", [bytes, lambda text: text.decode("ascii")], ids=["bytes", "str"])
def test_a_case_text_over_64_mib_is_refused_as_a_file_is(form):
    assert aircooler.size(form(padded(LARGEST_TEXT))).result == 0
    with pytest.raises(aircooler.CaseError, match=r"^cannot read the text \(it is larger than 64 MiB\)$"):
        aircooler.size(form(padded(LARGEST_TEXT + 1)))


def test_a_dict_over_64_mib_as_text_is_refused():
    with pytest.raises(aircooler.CaseError, match="^the case: larger than 64 MiB as a case text$"):
        aircooler.size({"project": None, "warnings": ["x" * (LARGEST_TEXT // 2)] * 2})


def nested(depth):
    case = inner = {}
    for _ in range(depth):
        inner["a"] = {}
        inner = inner["a"]
    return case


def holding_itself():
    case = {"parameters": []}
    case["parameters"].append(case)
    return case


@pytest.mark.parametrize("case, message", [
    # Deeper than the reader's 64 levels, far deeper than Python recurses, and
    # a dict inside itself: refused at the 65th level with its key path.
    (nested(100), "a" + ".a" * 63 + ": nesting deeper than 64 levels"),
    (nested(100000), "a" + ".a" * 63 + ": nesting deeper than 64 levels"),
    (holding_itself(), "parameters[0]" + ".parameters[0]" * 31 + ": nesting deeper than 64 levels"),
])
def test_a_dict_too_deep_to_read_is_a_case_error(case, message):
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size(case)
    assert str(refused.value) == message


def test_a_file_name_with_a_nul_byte_is_refused():
    # The system would open the name cut at the NUL: here the shipped example.
    path = str(ROOT / "examples" / "naphtha-cooler.json")
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size(path + "\0.bak")
    assert str(refused.value) == path + "\\x00.bak: a file name cannot hold a NUL byte"


def test_case_error_is_a_value_error_and_other_types_are_refused():
    assert issubclass(aircooler.CaseError, ValueError)
    with pytest.raises(TypeError):
        aircooler.size(42)


@pytest.mark.parametrize("case, message", [
    (b'{"metric": "\xe9"}', "invalid JSON: parse error at line 1, column 14:"),
    ('{"metric": "\udce9"}', "invalid JSON: parse error at line 1, column 14:"),  # a lone surrogate
    ("no-such-caf\udce9.json", "no-such-caf\\xe9.json: cannot open the file"),      # a file name's byte 0xE9
])
def test_bytes_that_are_not_utf8_are_named_as_escapes(case, message):
    # The reader's message quotes the bytes; they reach Python as \xNN escapes.
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size(case)
    assert str(refused.value).startswith(message)
    assert "\\x" in str(refused.value)
