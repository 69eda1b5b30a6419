"""The web page's API through Flask's test client: the same objects as the
tool, errors with their key path, the body limit, and the requests refused
for safety."""

import json
import threading
import re

import pytest

import aircooler
from aircooler import _native
from aircooler.web import MAX_BODY_BYTES, MAX_SWEEP_VALUES, SWEEP_CHUNK, Limits, create_app
from aircooler.web.__main__ import allowed_hosts, is_loopback, main
from aircooler.web.form import CHECK_OPTIONS, METRIC_UNITS, UNITS_TEXTS, form_model
from conftest import EXAMPLES, ROOT, run_tool

TOOL_CASES = ROOT / "tests" / "tools" / "cases"
# What the page adds to the tool's --report --json object.
PAGE_KEYS = {"notes", "sketches", "figureUnits"}

# Exact definitions: 1 ft = 0.3048 m, 1 lb = 0.45359237 kg, 1 hp = 745.69987158227022 W.
METRES_PER_FOOT = 0.3048
KG_PER_LB = 0.45359237
WATTS_PER_HP = 745.69987158227022


@pytest.fixture(scope="module")
def client():
    return create_app().test_client()


def post_json(client, path, body, **query):
    data = body if isinstance(body, (bytes, str)) else json.dumps(body)
    return client.post(path, data=data, content_type="application/json", query_string=query)


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_each_example_gives_the_tools_report_and_its_sketch(client, example, tmp_path):
    status, out, _ = run_tool("--report", "--json", example)
    assert status == 0
    answer = post_json(client, "/api/size", example.read_bytes(), name=str(example))
    assert answer.status_code == 200
    page = answer.get_json()
    report = json.loads(out)
    if json.loads(example.read_bytes()).get("metric"):
        # A metric project's findings are in SI units, codes as the tool's.
        findings, english = page["check"].pop("findings"), report["check"].pop("findings")
        assert [finding["code"] for finding in findings] == [finding["code"] for finding in english]
        assert "kW" in findings[0]["text"]
        for finding in findings:
            assert not re.search(r"\d (BTU/h|ft2?|ft/min|ft/s|in|psi|hp|F)\b", finding["text"]), finding["text"]
    assert {key: value for key, value in page.items() if key not in PAGE_KEYS} == report
    assert page["notes"] == []  # the shipped examples give none
    # The module's sketch is the tool's --svg drawing, byte for byte.
    sketch = tmp_path / "sketch.svg"
    run_tool("--svg", sketch, example)
    assert page["sketches"]["module"] == {"svg": sketch.read_text(), "why": None}


def test_the_notes_come_with_their_key_path(client):
    case = aircooler.example()
    case["streams"][0]["properties"]["TEMPERATURE"]["units"] = "DEG FF"
    page = post_json(client, "/api/size", case).get_json()
    assert [note["keyPath"] for note in page["notes"]] == ["streams[0].properties.TEMPERATURE"]
    assert "DEG FF" in page["notes"][0]["text"]


def test_a_call_that_sizes_nothing_has_no_sketch(client):
    case = aircooler.example()
    case["parameters"] = [pair for pair in case["parameters"] if pair[0] != "HOT INLET STREAM"]
    page = post_json(client, "/api/size", case).get_json()
    assert page["result"] == 0
    assert page["sketches"]["module"]["svg"] is None and page["sketches"]["module"]["why"]


def test_figures_carry_their_units_and_si_view(client):
    page = post_json(client, "/api/size", aircooler.example()).get_json()
    units = page["figureUnits"]
    # The naphtha cooler: a 7 ft bay, 41 ft tubes, 2490.235777 ft2 returned.
    assert units["rating.bayWidthFt"] == ["ft", pytest.approx(7 * METRES_PER_FOOT), "m"]
    assert units["results.CpTubeLength"] == ["FEET", pytest.approx(41 * METRES_PER_FOOT), "m"]
    assert units["results.CpBareTubeAreaFirstService"] == [
        "SF", pytest.approx(2490.235777 * METRES_PER_FOOT ** 2), "m2"]
    check = page["check"]
    assert units["check.faceVelocityFtMin"] == [
        "ft/min", pytest.approx(check["faceVelocityFtMin"] * METRES_PER_FOOT / 60), "m/s"]
    assert units["check.airFlowLbH"] == ["lb/h", pytest.approx(check["airFlowLbH"] * KG_PER_LB / 3600), "kg/s"]
    assert units["check.totalFanPowerHp"] == [
        "hp", pytest.approx(check["totalFanPowerHp"] * WATTS_PER_HP / 1000), "kW"]
    assert units["check.airPressureDropPa"] == ["Pa", None, None]  # already SI
    assert "check.capacityRatio" not in units and "check.tubeRegime" not in units


@pytest.mark.parametrize("example", EXAMPLES, ids=lambda path: path.name)
def test_the_advisory_sketch_is_the_tools_and_headed_as_advice(client, example, tmp_path):
    page = post_json(client, "/api/size", example.read_bytes(), name=str(example)).get_json()
    assert isinstance(page["advisory"], dict)
    # The least-area design as --svg --advisory draws it, byte for byte:
    # headed as advice, never as the module's cooler.
    sketch = tmp_path / "advisory.svg"
    run_tool("--svg", sketch, "--advisory", example)
    assert page["sketches"]["leastArea"] == {"svg": sketch.read_text(), "why": None}
    assert ">Advisory design (least area), plan view: " in sketch.read_text()
    least_power = page["sketches"]["leastPower"]["svg"]
    assert ">Advisory design (least power), plan view: " in least_power and ">Air cooler" not in least_power
    bays = page["advisory"]["leastPower"]["numberOfBays"]
    assert f">Bays: {bays}<" in least_power
    least_cost = page["sketches"]["leastCost"]["svg"]
    assert ">Advisory design (least cost), plan view: " in least_cost
    assert f">Bays: {page['advisory']['leastCost']['numberOfBays']}<" in least_cost


def test_a_report_without_advisory_designs_has_no_advisory_sketch(client):
    page = post_json(client, "/api/size", (TOOL_CASES / "advisory-no-design.json").read_bytes()).get_json()
    assert page["advisory"] is None and page["advisoryNote"]
    for name in ("leastCost", "leastArea", "leastPower"):
        assert page["sketches"][name] == {"svg": None, "why": "no advisory design in the report"}


def test_the_shared_table_of_malformed_cases_gives_400_with_the_key_path(client):
    table = json.loads((TOOL_CASES / "malformed-cases.json").read_text())
    for row in table["cases"]:
        answer = post_json(client, "/api/size", row["text"].encode("utf-8"))
        assert answer.status_code == 400, row["text"]
        refused = answer.get_json()
        assert refused["error"].startswith(row["expected"]), row["text"]
        expected_path = None if row["expected"].startswith("invalid JSON") else row["expected"].split(": ")[0]
        assert refused["keyPath"] == expected_path, row["text"]


@pytest.mark.parametrize("padding, status", [(0, 200), (1, 413)])
def test_a_body_over_one_mebibyte_is_refused(client, padding, status):
    case = json.dumps(aircooler.example()).encode()
    body = case + b" " * (MAX_BODY_BYTES - len(case) + padding)
    answer = post_json(client, "/api/size", body)
    assert answer.status_code == status
    assert ("error" in answer.get_json()) == (status == 413)


@pytest.mark.parametrize("body", ['"/etc/passwd"', '"examples/naphtha-cooler.json"'])
def test_a_text_body_is_never_read_as_a_file(client, body):
    refused = post_json(client, "/api/size", body)
    assert refused.status_code == 400
    assert refused.get_json() == {"error": "the case: expected an object, got a string", "keyPath": "the case"}


def test_every_answer_carries_the_content_security_policy(client):
    for answer in (client.get("/"), client.get("/static/page.js"), post_json(client, "/api/size", b"[")):
        policy = answer.headers["Content-Security-Policy"]
        assert "default-src 'none'" in policy and "script-src 'self'" in policy and "style-src 'self'" in policy
        assert "unsafe-inline" not in policy and "unsafe-eval" not in policy
        assert answer.headers["X-Content-Type-Options"] == "nosniff"


def test_the_page_loads_nothing_from_elsewhere(client):
    page = client.get("/").get_data(as_text=True)
    script = client.get("/static/page.js").get_data(as_text=True)
    assert "http://" not in page.replace("http://www.w3.org", "") and "https://" not in page
    assert "innerHTML" not in script and "insertAdjacentHTML" not in script and "eval(" not in script


def test_only_json_bodies_and_only_the_page_s_own_host(client):
    assert client.post("/api/size", data=b"{}", content_type="text/plain").status_code == 415
    guarded = create_app(allowed_hosts={"127.0.0.1:8765"}).test_client()
    assert guarded.get("/", headers={"Host": "127.0.0.1:8765"}).status_code == 200
    assert guarded.get("/", headers={"Host": "attacker.example:8765"}).status_code == 421


def test_vary_gives_the_tools_sweep(client):
    _, out, _ = run_tool("--json", "--vary", "DUTY[MMBTU/H]=8:12:2", EXAMPLES[-1])
    answer = post_json(client, "/api/vary", {"case": json.loads(EXAMPLES[-1].read_text()),
                                             "name": "DUTY[MMBTU/H]", "values": [8, 10, 12]})
    assert answer.status_code == 200
    outcomes = answer.get_json()["outcomes"]
    lists = [{key: outcome[key] for key in ("result", "parameters", "warnings", "errors")} for outcome in outcomes]
    assert lists == [json.loads(line) for line in out.splitlines()]
    assert all("check" in outcome and "sketches" in outcome for outcome in outcomes)


@pytest.mark.parametrize("body, key_path", [
    ({"case": "examples/naphtha-cooler.json", "name": "DUTY", "values": [1]}, "case"),  # never a path
    ({"case": {"metric": 2}, "name": "DUTY", "values": [1]}, "case.metric"),
    ({"case": {"metrik": True}, "name": "DUTY", "values": [1]}, "case"),
    ({"case": {}, "name": "CpTubeLenght", "values": [1]}, "name"),
    ({"case": {}, "name": 3, "values": [1]}, "name"),
    ({"case": {}, "name": "DUTY", "values": [1, "2"]}, "values[1]"),
    ({"case": {}, "name": "DUTY", "values": [True]}, "values[0]"),
    ({"case": {}, "name": "DUTY", "values": []}, "values"),
    ({"case": {}, "name": "DUTY", "values": [1] * (MAX_SWEEP_VALUES + 1)}, "values"),
    ({"case": {}, "name": "DUTY", "values": [1], "value": 2}, "value"),
    ('{"case": {}, "name": "DUTY", "values": [NaN]}', None),
    ('{"case": {}, "case": {}, "name": "DUTY", "values": [1]}', None),
    ("[" * 100000 + "]" * 100000, None),  # nested beyond Python's recursion limit
    ('{"case": {}, "name": "DUTY", "values": [1' + "0" * 400 + "]}", "values[0]"),  # no double holds it
    ('{"case": {}, "name": "DUTY", "values": [1e400]}', "values[0]"),
    ('{"case": {}, "name": "D\\ud800", "values": [1]}', "name"),  # a name that UTF-8 cannot hold
])
def test_a_bad_sweep_gives_400_with_the_key_path(client, body, key_path):
    refused = post_json(client, "/api/vary", body)
    assert refused.status_code == 400
    assert refused.get_json()["keyPath"] == key_path


def test_a_deeply_nested_case_is_refused_with_400(client):
    refused = post_json(client, "/api/size", "[" * 100000 + "]" * 100000)
    assert refused.status_code == 400 and refused.get_json()["keyPath"] is None


def test_a_figure_beyond_a_double_is_null_with_a_note(client):
    # 1e308 in is 2.54e306 m, but its view in mm is beyond the largest double.
    case = aircooler.example()
    case["parameters"] = [[key, "1e308\nINCHES" if key == "CpTubeWallThicknessFirstService" else value]
                          for key, value in case["parameters"]]
    for path, body in (("/api/size", case), ("/api/vary", {"case": case, "name": "DUTY[MMBTU/H]", "values": [9.9]})):
        text = post_json(client, path, body).get_data(as_text=True)
        page = json.loads(text, parse_constant=lambda name: pytest.fail(f"{path} wrote {name}"))
        page = page["outcomes"][0] if path == "/api/vary" else page
        noted = {note["keyPath"] for note in page["notes"]}
        assert "figureUnits.results.CpTubeWallThicknessFirstService[1]" in noted
        assert page["figureUnits"]["results.CpTubeWallThicknessFirstService"][1] is None


def sweep(values):
    return {"case": aircooler.example(), "name": "DUTY[MMBTU/H]", "values": values}


def test_a_request_beyond_its_budget_says_which():
    # No time for a second chunk of values; an answer of a few bytes.
    timed = create_app(limits=Limits(sizing_seconds=0)).test_client()
    refused = post_json(timed, "/api/vary", sweep([9.9] * (SWEEP_CHUNK + 1)))
    assert (refused.status_code, refused.get_json()["budget"], refused.get_json()["keyPath"]) == (
        422, "sizingSeconds", "values")
    assert post_json(timed, "/api/vary", sweep([9.9] * SWEEP_CHUNK)).status_code == 200
    small = create_app(limits=Limits(answer_bytes=1000)).test_client()
    for path, body in (("/api/size", aircooler.example()), ("/api/vary", sweep([9.9]))):
        refused = post_json(small, path, body)
        assert (refused.status_code, refused.get_json()["budget"]) == (413, "answerBytes"), path
        assert "1000 bytes" in refused.get_json()["error"]


def test_the_sizing_runs_on_the_server_s_threads_one_request_per_place(monkeypatch):
    app = create_app(limits=Limits(workers=1, wait_seconds=0))
    sized_on = []
    real_size = aircooler.web.size
    monkeypatch.setattr("aircooler.web.size", lambda case: sized_on.append(threading.current_thread()) or
                        real_size(case))
    client = app.test_client()
    assert post_json(client, "/api/size", aircooler.example()).status_code == 200
    assert sized_on and sized_on[0] is not threading.current_thread()
    # Its one place taken by another request: this one is told to come back.
    place = app.extensions["aircooler"].free
    place.acquire()
    try:
        busy = post_json(client, "/api/size", aircooler.example())
    finally:
        place.release()
    assert busy.status_code == 503 and busy.headers["Retry-After"] == "1"
    assert busy.get_json()["budget"] == "workers"


def test_the_limits_come_from_the_environment():
    limits = Limits.from_environment({"AIRCOOLER_WEB_SIZING_SECONDS": "2.5", "AIRCOOLER_WEB_WORKERS": "3"})
    assert (limits.sizing_seconds, limits.workers, limits.answer_bytes) == (2.5, 3, Limits().answer_bytes)


def test_the_form_offers_the_host_s_own_units_texts():
    for kind, texts in UNITS_TEXTS.items():
        assert [_native.units_kind(text) for text in texts] == [kind] * len(texts)
        assert _native.units_kind(METRIC_UNITS[kind]) == kind
    model = form_model()
    kinds = {item["kind"] for item in model["parameters"] + model["properties"] + model["criteria"]} - {None}
    assert kinds <= set(UNITS_TEXTS)
    assert {parameter["key"] for parameter in model["parameters"]} >= {"DUTY", "CpBayWidth", "CpNumberTubeRows"}


def test_every_units_choice_of_the_check_options_is_read(client):
    # At least 1000 Pa in each pressure unit offered.
    in_range = {"fanEfficiency": 0.6, "driveEfficiency": 0.9, "airPressure": 2000}
    for option in form_model()["checkOptions"]:
        assert option["name"] in {listed["name"] for listed in CHECK_OPTIONS}
        for units in option["units"]:
            case = dict(aircooler.example(), check={option["name"]: {"value": in_range.get(option["name"], 1),
                                                                     "units": units}})
            answer = post_json(client, "/api/size", case)
            assert answer.status_code == 200, (option["name"], units, answer.get_json())


@pytest.mark.parametrize("arguments, bound_elsewhere", [([], False), (["--host", "::1"], False),
                                                        (["--host", "0.0.0.0", "--port", "9000"], True)])
def test_the_server_warns_when_bound_beyond_the_loopback(monkeypatch, capsys, arguments, bound_elsewhere):
    served = {}
    monkeypatch.setattr("flask.Flask.run", lambda app, host, port, **_: served.update(host=host, port=port))
    main(arguments)
    out, err = capsys.readouterr()
    assert ("warning" in err) == bound_elsewhere
    if bound_elsewhere:
        assert "has no login" in err and "--allow-host" in err and "size cases" in err
    assert served["host"] == (arguments[1] if arguments else "127.0.0.1")
    assert f":{served['port']}/" in out


@pytest.mark.parametrize("host, loopback", [
    ("127.0.0.1", True), ("127.1", True), ("127.0.0.2", True), ("LOCALHOST", True), ("localhost", True),
    ("::1", True), ("::ffff:127.0.0.1", True), ("0.0.0.0", False), ("192.168.1.5", False), ("::", False),
    ("example.com", False)])
def test_each_spelling_of_the_loopback_is_the_loopback(host, loopback):
    assert is_loopback(host) == loopback


@pytest.mark.parametrize("host, extra, answered, refused", [
    ("127.1", [], ["127.0.0.1:8765", "LOCALHOST:8765", "[::1]:8765", "127.1:8765"], ["attacker.example:8765"]),
    ("0.0.0.0", [], ["0.0.0.0:8765"], ["attacker.example:8765", "localhost:8765"]),
    ("192.168.1.5", ["cooler.lan"], ["192.168.1.5:8765", "cooler.lan:8765", "cooler.lan"], ["attacker.example"]),
    ("::", [], ["[::]:8765"], ["attacker.example:8765"]),
])
def test_every_bind_answers_only_its_own_names(host, extra, answered, refused):
    client = create_app(allowed_hosts=allowed_hosts(host, 8765, extra)).test_client()
    for name in answered:
        assert client.get("/api/form", headers={"Host": name}).status_code == 200, name
    for name in refused:
        assert client.get("/api/form", headers={"Host": name}).status_code == 421, name


def test_a_bind_beyond_the_loopback_still_checks_the_host(monkeypatch, capsys):
    made = {}
    real_create_app = aircooler.web.create_app
    monkeypatch.setattr("aircooler.web.__main__.create_app", lambda **given: made.setdefault(
        "app", real_create_app(**given)))
    monkeypatch.setattr("flask.Flask.run", lambda app, **_: None)
    main(["--host", "0.0.0.0", "--allow-host", "cooler.lan"])
    client = made["app"].test_client()
    assert client.get("/", headers={"Host": "cooler.lan:8765"}).status_code == 200
    assert client.get("/", headers={"Host": "rebound.example:8765"}).status_code == 421
