#!/usr/bin/env python3
"""The million-case study of docs/studies-python.md: a Monte Carlo of the
naphtha cooler's duty, inlet temperature and air inlet temperature, sized
through aircooler.size_many in chunks, keeping only the figures wanted of
each case. Prints the time, the cases per second and the peak memory.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/million_cases.py [CASES] [THREADS]
"""

import array
import concurrent.futures
import random
import resource
import sys
import time

import aircooler

CHUNK = 10000  # cases per size_many call: the outcomes of one chunk are all that is kept at once


def cases(count, seed=1):
    """The naphtha cooler with its duty, its inlet temperature and the design
    air inlet temperature drawn at random (uniform, +-10 %, +-15 F, 80-110 F)."""
    base = aircooler.example()
    parameters = dict(base["parameters"])
    inlet, outlet = base["streams"]
    draw = random.Random(seed)
    for _ in range(count):
        duty = 9.9e6 * draw.uniform(0.9, 1.1)
        hot = dict(inlet, properties=dict(inlet["properties"],
                                          TEMPERATURE={"value": 250 + draw.uniform(-15, 15), "units": "DEG F"}))
        air = {"Air Cooler Inlet Temperature": {"value": draw.uniform(80, 110), "units": "DEG F"},
               "Air Cooler Exit Temperature": base["criteria"]["DHE AIR COOLER"]["Air Cooler Exit Temperature"]}
        yield dict(base, streams=[hot, outlet], criteria={"DHE AIR COOLER": air},
                   parameters=dict(parameters, DUTY=f"{duty:.0f}\nBTU/H"))


def chunks(iterable, size):
    chunk = []
    for item in iterable:
        chunk.append(item)
        if len(chunk) == size:
            yield chunk
            chunk = []
    if chunk:
        yield chunk


def main(count, threads):
    start = time.perf_counter()
    bays = array.array("i")
    bare_area = array.array("d")  # m2

    def keep(outcomes):
        for outcome in outcomes:
            design = outcome.design
            bays.append(design.number_of_bays if design else 0)
            bare_area.append(design.bare_area if design else float("nan"))

    # size_many releases the interpreter lock for its batch: one chunk is sized
    # on a helper thread while this one makes the next chunk and reads the last.
    with concurrent.futures.ThreadPoolExecutor(max_workers=1) as sizing:
        running = None
        for chunk in chunks(cases(count), CHUNK):
            following = sizing.submit(aircooler.size_many, chunk, threads)
            if running:
                keep(running.result())
            running = following
        if running:
            keep(running.result())
    seconds = time.perf_counter() - start
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024  # KiB on Linux
    sized = sum(1 for n in bays if n > 0)
    print(f"{count} cases ({sized} sized) in {seconds:.1f} s: {count / seconds:.0f} cases/s, "
          f"peak resident memory {peak:.0f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]) if len(sys.argv) > 1 else 1000000,
                  int(sys.argv[2]) if len(sys.argv) > 2 else None))
