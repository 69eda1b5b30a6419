#!/usr/bin/env python3
"""Times the web page's sizing on the server: POST /api/size of each shipped
example through the page's Flask application (its test client, so the time
is the server's handling of the request: reading the body, the sizing call,
the report, the sketches and the JSON answer, without the network). Prints
the median and the slowest run of each example against the aim of 20 ms.

    PYTHONPATH=build/release/python /usr/bin/python3 bench/web_api.py [RUNS]

Exits with 1 when a request does not answer 200, so that a failing request
is not timed as fast; the time itself is only shown, never checked.
"""

import statistics
import sys
import time
from pathlib import Path

from aircooler.web import create_app

ROOT = Path(__file__).resolve().parent.parent
AIM_MS = 20.0
DEFAULT_RUNS = 201


def main(runs):
    client = create_app().test_client()
    for example in sorted((ROOT / "examples").glob("*.json")):
        body = example.read_bytes()
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            answer = client.post("/api/size", data=body, content_type="application/json")
            times.append(time.perf_counter() - start)
            if answer.status_code != 200:
                sys.exit(f"{example.name}: the server answered {answer.status_code}")
        median_ms, worst_ms = statistics.median(times) * 1e3, max(times) * 1e3
        verdict = "within" if median_ms <= AIM_MS else "ABOVE"
        print(f"{example.name:24} median {median_ms:6.2f} ms, slowest {worst_ms:6.2f} ms "
              f"({verdict} the aim of {AIM_MS:g} ms)")
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_RUNS))
