"""The module's calls release the interpreter lock."""

import sys
import threading
import time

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
        _native.vary(case, "DUTY", values)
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
