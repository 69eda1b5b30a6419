"""The module's calls release the interpreter lock, a thread pool and
size_many size a batch exactly as a serial loop does, and a child forked while
threads size can size."""

import json
import os
import signal
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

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


def as_form(cases, form, folder):
    if form == "dict":
        return cases
    if form == "text":
        return [json.dumps(case) for case in cases]
    paths = []
    for i, case in enumerate(cases):
        paths.append(folder / f"case-{i:03}.json")
        paths[-1].write_text(json.dumps(case))
    return paths


@pytest.mark.parametrize("form", ["dict", "text", "path"])
def test_size_many_gives_the_serial_outcomes_in_order(form, tmp_path):
    cases = generated_cases(120)
    serial = [aircooler.size(case) for case in cases]
    assert aircooler.size_many(as_form(cases, form, tmp_path), threads=8) == serial
    assert aircooler.size_many(as_form(cases[:3], form, tmp_path), threads=1) == serial[:3]


def test_the_messages_of_a_batch_wanting_both_flags_come_in_the_order_of_its_cases(capfd):
    # Cases that print the module's messages, wanting the apply flag clear
    # and set in turn: a given bare area without it says to leave the area
    # blank, a duty of 1e12 BTU/h with it finds no design; the naphtha cooler
    # between them prints nothing. The batch sizes the two flags in turns on
    # all its threads, yet its standard error reads as the loop's.
    bare = json.loads((ROOT / "bench" / "cases" / "bare-area.json").read_text())
    worst = json.loads((ROOT / "bench" / "cases" / "no-design-within-100-bays.json").read_text())
    sized = json.loads((ROOT / "examples" / "naphtha-cooler.json").read_text())
    kinds = [dict(bare, applyFlag=False, showMessages=1), dict(worst, applyFlag=True, showMessages=1),
             dict(sized, applyFlag=True, showMessages=1)]
    messages = ["To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.",
                "No practical air cooler design was found with up to 100 bays", None]
    order = [0, 1, 2, 1, 0, 0, 2, 1, 1, 0, 2, 2] * 4
    cases = [kinds[k] for k in order]
    expected = "".join(messages[k] + "\n" for k in order if messages[k] is not None)
    capfd.readouterr()
    serial = [aircooler.size(case) for case in cases]
    assert capfd.readouterr().err == expected
    for threads in (1, 8):
        assert aircooler.size_many(cases, threads=threads) == serial
        assert capfd.readouterr().err == expected, f"{threads} threads"


@pytest.mark.parametrize("bad", [
    {"metrik": True},                                     # a dict the reader refuses
    {"streams": [{"properties": {"TEMPERATURE": {"value": float("nan")}}}]},  # one it cannot even hold
    '{"metric": 1}',                                      # a text
    ROOT / "tests" / "tools" / "cases" / "unknown-key.json",  # a file
    ROOT / "no-such-case.json",
], ids=["dict", "dict-nan", "text", "file", "missing-file"])
def test_a_bad_case_in_a_batch_raises_the_error_of_size_naming_it(bad):
    with pytest.raises(aircooler.CaseError) as alone:
        aircooler.size(bad)
    cases = generated_cases(12)
    # Two bad cases: the batch names the first.
    batch = cases[:5] + [bad] + cases[5:9] + [bad] + cases[9:]
    with pytest.raises(aircooler.CaseError) as refused:
        aircooler.size_many(batch, threads=4)
    assert str(refused.value) == f"cases[5]: {alone.value}"


def test_a_child_forked_while_threads_size_sizes_a_case_wanting_the_other_flag():
    # The threads hold the apply-flag gate (most of the time) when the process
    # forks; the child, where none of them runs, must not wait for them.
    held = aircooler.example()
    other = dict(held, applyFlag=True)
    stop = threading.Event()

    def keep_sizing():
        while not stop.is_set():
            aircooler.size(held)

    sizing = [threading.Thread(target=keep_sizing) for _ in range(4)]
    for thread in sizing:
        thread.start()
    hung = 0
    try:
        time.sleep(0.2)
        for _ in range(5):
            child = os.fork()
            if child == 0:
                try:
                    aircooler.size(other)
                finally:
                    os._exit(0)
            deadline = time.monotonic() + 20
            while os.waitpid(child, os.WNOHANG) == (0, 0):
                if time.monotonic() > deadline:
                    os.kill(child, signal.SIGKILL)
                    os.waitpid(child, 0)
                    hung += 1
                    break
                time.sleep(0.02)
    finally:
        stop.set()
        for thread in sizing:
            thread.join()
    assert hung == 0


def test_the_default_threads_follow_the_cpu_affinity(monkeypatch):
    # A process confined to two processors (taskset, a container's CPU set)
    # sizes on two threads, however many the machine has.
    if not hasattr(os, "sched_getaffinity"):
        pytest.skip("the system keeps no CPU affinity")
    asked = []
    for name in ("size_many", "vary"):
        real = getattr(_native, name)
        monkeypatch.setattr(_native, name, lambda *arguments, real=real: asked.append(arguments[-1]) or
                            real(*arguments))
    monkeypatch.setattr(os, "sched_getaffinity", lambda pid: {0, 5})
    aircooler.size_many([aircooler.example()])
    aircooler.vary(aircooler.example(), "DUTY", [9e6])
    aircooler.size_many([aircooler.example()], threads=3)
    assert asked == [2, 2, 3]


def test_threads_from_one_to_the_most_a_batch_takes():
    case = aircooler.example()
    assert [outcome.result for outcome in aircooler.size_many([case], threads=_native.MOST_THREADS)] == [1]
    for threads in (0, _native.MOST_THREADS + 1, 400):
        with pytest.raises(ValueError, match=f"from 1 to {_native.MOST_THREADS}"):
            aircooler.size_many([case], threads=threads)
        with pytest.raises(ValueError, match=f"from 1 to {_native.MOST_THREADS}"):
            aircooler.vary(case, "DUTY", [1e6], threads=threads)


def test_threads_that_cannot_start_raise_and_leave_the_process_running(tmp_path):
    # A new thread's stack is as large as the stack limit at the program's
    # start: a tebibyte is more than the machine gives, so no thread starts
    # (as 400 threads under a 1.5 GB address limit aborted the process).
    import resource
    import subprocess

    def huge_thread_stacks():
        resource.setrlimit(resource.RLIMIT_STACK, (1 << 40, resource.getrlimit(resource.RLIMIT_STACK)[1]))

    script = (
        "import aircooler\n"
        "for run in (lambda: aircooler.size_many([aircooler.example()] * 3, threads=3),\n"
        "            lambda: aircooler.vary(aircooler.example(), 'DUTY', [1e6, 2e6], threads=2)):\n"
        "    try:\n"
        "        run()\n"
        "    except RuntimeError as refused:\n"
        "        print(refused)\n"
        "print(aircooler.size(aircooler.example()).result)\n")
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, env=os.environ,
                         preexec_fn=huge_thread_stacks, timeout=60)
    assert run.returncode == 0, run.stderr
    lines = run.stdout.splitlines()
    assert len(lines) == 3 and lines[2] == "1", run.stdout
    assert lines[0].startswith("cannot start thread 1 of 3 (") and lines[1].startswith("cannot start thread 1 of 2 (")
    assert all(line.endswith("; ask for fewer threads") for line in lines[:2])
