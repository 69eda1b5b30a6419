"""The module's calls release the interpreter lock, and a thread pool sizes a
batch exactly as a serial loop does."""

import json
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import aircooler
from aircooler import _native
from conftest import ROOT


def test_calls_release_the_interpreter_lock():
    # While one thread runs a long sweep in the extension, the main thread
    # keeps running Python code. Were the lock held through the calls, the
    # main thread could run only in the switch intervals (set short here)
    # just before the sweep and just after it. The extension is called
    # directly, so that the time measured is the module's alone.
    case = _native.parse((ROOT / "examples" / "naphtha-cooler.json").read_bytes())
    values = [9.0e6 + 1000.0 * i for i in range(400)]
    times = {}

    def sweep():
        times["start"] = time.perf_counter()
        _native.vary(case, "DUTY", values, 1)
        times["end"] = time.perf_counter()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(0.0005)
    try:
        worker = threading.Thread(target=sweep)
        worker.start()
        seen = []
        while worker.is_alive():
            seen.append(time.perf_counter())
        worker.join()
    finally:
        sys.setswitchinterval(interval)
    during = [moment for moment in seen if times["start"] < moment < times["end"]]
    assert during, "the main thread never ran during the sweep"
    assert during[-1] - during[0] > 0.5 * (times["end"] - times["start"])


def generated_cases(count):
    """Cases that differ in duty, air inlet temperature and given geometry;
    every third is a given bare area, whose outcome turns on the apply flag."""
    sized = json.loads((ROOT / "examples" / "naphtha-cooler.json").read_text())
    bare = json.loads((ROOT / "bench" / "cases" / "bare-area.json").read_text())
    cases = []
    for i in range(count):
        case = json.loads(json.dumps(bare if i % 3 == 0 else sized))
        case["applyFlag"] = i % 2 == 0
        parameters = dict(case["parameters"])
        parameters["DUTY"] = f"{6e6 + 40000 * i:.0f}\nBTU/H"
        if i % 5 == 1:
            parameters["CpNumberTubeRows"] = str(3 + i % 2)
        case["parameters"] = list(parameters.items())
        case["criteria"]["DHE AIR COOLER"]["Air Cooler Inlet Temperature"]["value"] = 80 + i % 25
        cases.append(case)
    return cases


def test_a_thread_pool_batch_equals_the_serial_results():
    cases = generated_cases(200)
    serial = [aircooler.size(case) for case in cases]
    with ThreadPoolExecutor(max_workers=8) as pool:
        parallel = list(pool.map(aircooler.size, cases))
    assert parallel == serial
    # The batch holds calls that the apply flag changes: a given bare area is
    # reported back without it and sized with it.
    for case, outcome in zip(cases[::3], serial[::3]):
        assert (outcome.values["CpNumberBays"][0] >= 1) == case["applyFlag"]
