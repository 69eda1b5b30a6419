"""A local web page over the package: a form for a case, its sizing, the
check rating, the advisory designs, a cooler the engineer gives rated (the
"Rate a cooler" panel, which sends the case with its "rate"), the plan
sketch and a sweep.

``create_app()`` builds the Flask application; ``python3 -m aircooler.web``
serves it (see ``__main__``). Every figure comes from ``aircooler.size`` and
``aircooler.vary``, the tool's own code path; the page adds only their views.

The API (bodies are JSON, sent as ``application/json``):

- ``POST /api/size``: the body is a case (the case-file JSON); the answer is
  the tool's ``--report --json`` object of its call with ``notes`` (the case
  notes, ``{"keyPath", "text"}``), ``sketches`` (the plan sketch SVG of the
  module's design and of each advisory design, or null with ``why``) and
  ``figureUnits`` (for each figure's key path its English units and its SI
  view, ``[units, si value, si units]``). ``?name=`` names the case in the
  sketches' titles.
- ``POST /api/vary``: the body is ``{"case": CASE, "name": NAME, "values":
  [...]}`` (NAME as ``aircooler.vary`` takes it); the answer holds one such
  object per value, under ``outcomes``.
- ``GET /api/form``: what the form is built from (``form.form_model``).
- ``GET /api/schema``: ``figures``, the tool's figures of the report's
  objects (``aircooler.outcome.FIGURES``: each key's label and units, as the
  page shows them), and ``mostSweepValues`` (MAX_SWEEP_VALUES).

A case that cannot be used, and any body that does not read, is answered
with HTTP 400 and ``{"error": text, "keyPath": path}`` (``keyPath`` null when
the JSON text itself breaks); a body over 1 MiB with 413. A case is only ever
read from the body: no request names a file of the server.

The work of a request is bounded (``Limits``): its sizing runs on the
server's own threads, at most one request per core at a time; a request that
finds them all busy waits for one up to ``wait_seconds`` and is then answered
503 with Retry-After. A sweep whose sizing takes more than ``sizing_seconds``
stops and is answered 422, an answer that would hold more than
``answer_bytes`` bytes 413; the error's ``budget`` names the one exceeded. A
figure that is not a finite number (an SI view beyond the range of a double)
is written as null, with a note under ``notes`` naming it.
"""

import concurrent.futures
import dataclasses
import json
import math
import os
import threading
import time

from flask import Flask, Response, current_app, jsonify, request
from werkzeug.exceptions import HTTPException, RequestEntityTooLarge

from .. import CaseError, _native, size, vary
from ..outcome import FIGURES
from .form import form_model

# Bodies above this many bytes are refused (413): a case file of the page is
# a few kilobytes.
MAX_BODY_BYTES = 1024 * 1024

# The most values one sweep sizes; its time and its answer are bounded by the
# Limits as well (a sizing may take from a millisecond to a tenth of a second).
MAX_SWEEP_VALUES = 500

# The values of a sweep sized in one call between two looks at the clock.
SWEEP_CHUNK = 8


@dataclasses.dataclass(frozen=True)
class Limits:
    """What one request may take of the server. Each default can be set by
    the environment variable named beside it."""
    sizing_seconds: float = 10.0  # AIRCOOLER_WEB_SIZING_SECONDS: a sweep's sizing time
    answer_bytes: int = 32 * 1024 * 1024  # AIRCOOLER_WEB_ANSWER_BYTES: the JSON of an answer
    wait_seconds: float = 10.0  # AIRCOOLER_WEB_WAIT_SECONDS: the wait for a free core
    workers: int = os.cpu_count() or 1  # AIRCOOLER_WEB_WORKERS: requests sized at once

    @classmethod
    def from_environment(cls, environ=os.environ):
        given = {}
        for field in dataclasses.fields(cls):
            text = environ.get(f"AIRCOOLER_WEB_{field.name.upper()}")
            if text is not None:
                given[field.name] = field.type(text)
        return cls(**given)


class OverBudget(Exception):
    """A request whose work would exceed one of its Limits: the HTTP status,
    the budget's name and the problem."""

    def __init__(self, status, budget, text, key_path=None):
        super().__init__(text)
        self.status, self.budget, self.key_path = status, budget, key_path


# The page loads only its own scripts, styles and images; the sketches are
# shown as images from blob: URLs, which cannot run scripts.
CONTENT_SECURITY_POLICY = ("default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' blob:; "
                           "connect-src 'self'; form-action 'none'; frame-ancestors 'none'; base-uri 'none'")

# The advisory designs of the report, in the order the page shows them (and
# _native.advisory_sketches draws them).
ADVISORY_DESIGNS = ("leastCost", "leastArea", "leastPower")

# Each figure's English units and whether it is a temperature on its scale,
# by the report's object, from the tool's own figures.
UNITS_OF_FIGURE = {name: {figure["key"]: (figure["units"], figure["onScale"]) for figure in figures
                          if figure["units"]}
                   for name, figures in FIGURES.items()}


class BadRequest(Exception):
    """A request the API refuses with 400: the problem and its key path."""

    def __init__(self, text, key_path):
        super().__init__(text)
        self.key_path = key_path


def _case_error(error, prefix=""):
    """A CaseError as a BadRequest: the reader names the key path before ': '
    ("streams[0].name: expected a string"); "invalid JSON" has none."""
    text = str(error)
    path, found, _ = text.partition(": ")
    if not found or path == "invalid JSON":
        return BadRequest(text, None)
    if prefix:
        path = prefix if path == "the case" else f"{prefix}.{path}"
    return BadRequest(text, path)


def figure_units(figures, key, value):
    """[English units, SI value, SI units] of a figure of the report's object
    ``figures`` (a table of FIGURES: "rating", "check", "advisory", ...), or None."""
    units, on_scale = UNITS_OF_FIGURE[figures].get(key, (None, False))
    if units is None or isinstance(value, bool) or not isinstance(value, (int, float)):
        return None
    si = _native.to_si(float(value), units, on_scale) if math.isfinite(value) else None
    return [units, *si] if si else [units, None, None]


def _simulation_sections(path, simulation):
    """The sections of a design's hotter days at ``path`` ("simulation",
    "advisory.leastCost.simulation"): its own figures and each point's."""
    if not isinstance(simulation, dict):
        return []
    return [(path, "hotterDays", {key: value for key, value in simulation.items() if key != "points"})] + [
        (f"{path}.points[{index}]", "simulation", point) for index, point in enumerate(simulation.get("points", []))]


def _figure_units_of(report, outcome):
    """figureUnits: each figure of the rating, the check, the quantities,
    the advisory designs with their quantities and hotter days, each design
    of the frontier, a rated cooler (its check and hotter days), the module's
    hotter days (``simulation.KEY``, ``simulation.points[N].KEY``; a
    design's under its own path, ``advisory.leastCost.simulation.KEY``) and
    each returned result, under its key path."""
    views = {}
    sections = [("rating", "rating", report.get("rating")), ("check", "check", report.get("check")),
                ("quantities", "quantities", report.get("quantities"))]
    advisory = report.get("advisory")
    if isinstance(advisory, dict):
        for name in ADVISORY_DESIGNS:
            design = advisory.get(name) or {}
            sections += [(f"advisory.{name}", "advisory", design),
                         (f"advisory.{name}.quantities", "quantities", design.get("quantities"))]
            sections += _simulation_sections(f"advisory.{name}.simulation", design.get("simulation"))
        sections += [(f"advisory.frontier[{index}]", "frontier", point)
                     for index, point in enumerate(advisory.get("frontier") or [])]
    rated = report.get("rated")
    if isinstance(rated, dict):
        sections += [("rated", "rated", rated), ("rated.check", "check", rated.get("check")),
                     ("rated.quantities", "quantities", rated.get("quantities"))]
        sections += _simulation_sections("rated.simulation", rated.get("simulation"))
    sections += _simulation_sections("simulation", report.get("simulation"))
    for path, figures, section in sections:
        for key, value in (section or {}).items():
            view = figure_units(figures, key, value)
            if view:
                views[f"{path}.{key}"] = view
    for name, (number, units) in outcome.values.items():
        si = _native.to_si(number, units) if units and math.isfinite(number) else None
        if si:
            views[f"results.{name}"] = [units, *si]
    return views


def _sketch(draw):
    try:
        return {"svg": draw(), "why": None}
    except (ValueError, KeyError, TypeError) as refused:
        return {"svg": None, "why": str(refused)}


def _sketches(report, outcome, name, si):
    """The plan sketch of the module's design and of each advisory design,
    each as the tool draws it (``--svg``, ``--svg --advisory``)."""
    sketches = {"module": _sketch(lambda: _native.sketch(name, outcome.result, outcome.parameters, si))}
    advisory = report.get("advisory")
    drawn = None
    for index, design_name in enumerate(ADVISORY_DESIGNS):
        if not isinstance(advisory, dict) or not isinstance(advisory.get(design_name), dict):
            sketches[design_name] = {"svg": None, "why": "no advisory design in the report"}
            continue
        drawn = drawn or outcome._advisory_sketches(name, si)
        svg, why = drawn[index]
        sketches[design_name] = {"svg": svg, "why": None if svg is not None else why}
    return sketches


def _in_si(report):
    """A metric project's view of the report's texts: the check's findings
    and the notes on the check and the advisory design with their figures in
    SI units (the figures themselves keep the English values, each with its
    SI view in figureUnits)."""
    def findings_in_si(check):
        return dict(check, findings=[dict(finding, text=_native.check_text_in_si(finding["text"]))
                                     for finding in check.get("findings", [])])

    if isinstance(report.get("check"), dict):
        report["check"] = findings_in_si(report["check"])
    if isinstance(report.get("rated"), dict):
        report["rated"] = dict(report["rated"], check=findings_in_si(report["rated"]["check"]))
    for note, in_si in (("checkNote", _native.check_text_in_si), ("advisoryNote", _native.si_sentence),
                        ("ratedNote", _native.check_text_in_si)):
        if isinstance(report.get(note), str):
            report[note] = in_si(report[note])


def page_object(outcome, name):
    """The --report --json object of a call with what the page adds; a
    metric project's texts in SI units."""
    report = dict(outcome.report)
    if outcome.metric:
        _in_si(report)
    report["notes"] = [{"keyPath": path, "text": text} for path, text in outcome.notes]
    report["sketches"] = _sketches(report, outcome, name, outcome.metric)
    report["figureUnits"] = _figure_units_of(report, outcome)
    return report


def _finite(value, path, dropped):
    """The value with each number that is not finite replaced by None, its
    key path added to ``dropped``."""
    if isinstance(value, float) and not math.isfinite(value):
        dropped.append(path)
        return None
    if isinstance(value, dict):
        return {key: _finite(item, f"{path}.{key}" if path else key, dropped) for key, item in value.items()}
    if isinstance(value, list):
        return [_finite(item, f"{path}[{index}]", dropped) for index, item in enumerate(value)]
    return value


def _json_text(page):
    """A page object as the answer's JSON text (as jsonify writes it), each
    figure that is not finite written as null with a note."""
    dropped = []
    page = _finite(page, "", dropped)
    if dropped:
        page["notes"] = page.get("notes", []) + [
            {"keyPath": path, "text": "not a finite number (beyond the range of a double): written as null"}
            for path in dropped]
    return current_app.json.dumps(page, separators=(",", ":"), allow_nan=False)


def _answer(parts):
    """The answer of JSON texts, as jsonify ends it."""
    return Response("".join(parts) + "\n", mimetype="application/json")


def _within_answer_bytes(total, limits):
    if total > limits.answer_bytes:
        raise OverBudget(413, "answerBytes", f"the answer would hold more than {limits.answer_bytes} bytes; "
                         "size fewer values or a case with fewer notes")


def _run_limited(work):
    """work() on one of the server's sizing threads, when one is free within
    the wait; 503 when none is."""
    app = current_app._get_current_object()
    state = app.extensions["aircooler"]
    if not state.free.acquire(timeout=state.limits.wait_seconds):
        raise OverBudget(503, "workers", f"the server is sizing {state.limits.workers} requests already; "
                         "try again shortly")
    try:
        def in_app():
            with app.app_context():
                return work()
        return state.pool.submit(in_app).result()
    finally:
        state.free.release()


def _refuse_constant(name):
    raise ValueError(f"{name} is not a JSON number")


def _refuse_repeated_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError(f'the key "{key}" occurs twice')
        seen[key] = value
    return seen


def _body():
    """The request body, refused with 413 when it holds more than
    MAX_BODY_BYTES (told by its length, or found while reading a body sent
    without one)."""
    if request.content_length is not None and request.content_length > MAX_BODY_BYTES:
        raise RequestEntityTooLarge(f"the body holds {request.content_length} bytes, more than {MAX_BODY_BYTES}")
    body = request.stream.read(MAX_BODY_BYTES + 1)
    if len(body) > MAX_BODY_BYTES:
        raise RequestEntityTooLarge(f"the body holds more than {MAX_BODY_BYTES} bytes")
    return body


def _json_body():
    """The request body read as strict JSON: no NaN, no key twice in an object."""
    try:
        return json.loads(_body(), parse_constant=_refuse_constant,
                          object_pairs_hook=_refuse_repeated_keys)
    except (ValueError, UnicodeDecodeError) as broken:
        raise BadRequest(f"invalid JSON: {broken}", None) from None
    except RecursionError:
        raise BadRequest("invalid JSON: nested too deeply", None) from None


def _case_name():
    return request.args.get("name", "") or "the page's case"


def api_size():
    body = bytes(_body())
    name, limits = _case_name(), current_app.extensions["aircooler"].limits

    def work():
        try:
            outcome = size(body)  # bytes are always JSON text, never a path
        except CaseError as refused:
            raise _case_error(refused) from None
        text = _json_text(page_object(outcome, name))
        _within_answer_bytes(len(text), limits)
        return text
    return _answer([_run_limited(work)])


def _sweep_values(values):
    if not isinstance(values, list) or not values:
        raise BadRequest("values: expected a non-empty array of numbers", "values")
    if len(values) > MAX_SWEEP_VALUES:
        raise BadRequest(f"values: at most {MAX_SWEEP_VALUES} values, got {len(values)}", "values")
    for index, value in enumerate(values):
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise BadRequest(f"values[{index}]: expected a number", f"values[{index}]")
        try:
            finite = math.isfinite(float(value))
        except OverflowError:
            finite = False
        if not finite:
            raise BadRequest(f"values[{index}]: the number is beyond the range of a double",
                             f"values[{index}]")
    return values


def _sweep_parts(case, name, values, case_name, limits):
    """The JSON texts of the sweep's outcomes, sized SWEEP_CHUNK values at a
    time on this thread; stopped when the sizing takes longer or the answer
    grows larger than the limits."""
    started = time.monotonic()
    parts, total = [], 0
    for first in range(0, len(values), SWEEP_CHUNK):
        if parts and time.monotonic() - started > limits.sizing_seconds:
            raise OverBudget(422, "sizingSeconds", f"values: the sweep took more than {limits.sizing_seconds:g} s "
                             f"after {len(parts)} of {len(values)} values; sweep fewer values", "values")
        for outcome in vary(case, name, values[first:first + SWEEP_CHUNK], threads=1):
            parts.append(_json_text(page_object(outcome, case_name)))
            total += len(parts[-1]) + 1
            _within_answer_bytes(total, limits)
    return parts


def api_vary():
    body = _json_body()
    if not isinstance(body, dict):
        raise BadRequest('the body: expected an object {"case", "name", "values"}', None)
    unknown = sorted(set(body) - {"case", "name", "values"})
    if unknown:
        raise BadRequest(f'unknown key "{unknown[0]}"', unknown[0])
    case, name = body.get("case"), body.get("name")
    if not isinstance(case, dict):  # a text would be read as a path
        raise BadRequest("case: expected a case object", "case")
    if not isinstance(name, str):
        raise BadRequest("name: expected a text", "name")
    try:
        name.encode("utf-8")
    except UnicodeEncodeError:
        raise BadRequest("name: the text holds a lone surrogate, which UTF-8 cannot hold", "name") from None
    values = _sweep_values(body.get("values"))
    case_name = _case_name()
    limits = current_app.extensions["aircooler"].limits

    def work():
        try:
            parts = _sweep_parts(case, name, values, case_name, limits)
        except CaseError as refused:
            raise _case_error(refused, "case") from None
        except ValueError as refused:
            raise BadRequest(str(refused), "name") from None
        head = current_app.json.dumps({"name": name, "values": values}, separators=(",", ":"))
        return [head[:-1], ',"outcomes":[', ",".join(parts), "]}"]
    return _answer(_run_limited(work))


@dataclasses.dataclass
class _Sizing:
    """A page's sizing threads: the limits, the pool and its free places."""
    limits: Limits
    pool: concurrent.futures.ThreadPoolExecutor
    free: threading.BoundedSemaphore


def create_app(allowed_hosts=None, limits=None):
    """The page's Flask application. ``allowed_hosts``: the Host header
    values accepted, in any case (the server accepts only its own names, so
    that another site's names cannot be pointed at it), or None to accept
    any. ``limits``: what a request may take (by default
    ``Limits.from_environment()``)."""
    app = Flask(__name__, static_folder="static", static_url_path="/static")
    app.config["MAX_CONTENT_LENGTH"] = MAX_BODY_BYTES
    app.json.sort_keys = False
    limits = limits or Limits.from_environment()
    app.extensions["aircooler"] = _Sizing(limits, concurrent.futures.ThreadPoolExecutor(
        max_workers=limits.workers, thread_name_prefix="aircooler-sizing"), threading.BoundedSemaphore(limits.workers))
    hosts = None if allowed_hosts is None else {host.lower() for host in allowed_hosts}

    @app.before_request
    def check_request():
        if hosts is not None and request.host.lower() not in hosts:
            return jsonify({"error": f"this server does not answer for the host {request.host!r}",
                            "keyPath": None}), 421
        # Only JSON bodies: another site's page cannot send one without the
        # browser asking this server first, which it never allows.
        if request.method == "POST" and request.mimetype != "application/json":
            return jsonify({"error": "send the body as application/json", "keyPath": None}), 415
        return None

    @app.after_request
    def secure_headers(response):
        response.headers["Content-Security-Policy"] = CONTENT_SECURITY_POLICY
        response.headers["X-Content-Type-Options"] = "nosniff"
        response.headers["Referrer-Policy"] = "no-referrer"
        response.headers["Cache-Control"] = "no-store"
        return response

    @app.errorhandler(BadRequest)
    def bad_request(refused):
        return jsonify({"error": str(refused), "keyPath": refused.key_path}), 400

    @app.errorhandler(OverBudget)
    def over_budget(refused):
        answer = jsonify({"error": str(refused), "keyPath": refused.key_path, "budget": refused.budget})
        if refused.status == 503:
            answer.headers["Retry-After"] = "1"
        return answer, refused.status

    @app.errorhandler(HTTPException)
    def http_error(refused):
        return jsonify({"error": refused.description, "keyPath": None}), refused.code

    app.add_url_rule("/", "page", lambda: app.send_static_file("index.html"))
    app.add_url_rule("/api/form", "form", lambda: jsonify(form_model()))
    app.add_url_rule("/api/schema", "schema",
                     lambda: jsonify({"figures": FIGURES, "mostSweepValues": MAX_SWEEP_VALUES}))
    app.add_url_rule("/api/size", "size", api_size, methods=["POST"])
    app.add_url_rule("/api/vary", "vary", api_vary, methods=["POST"])
    return app
