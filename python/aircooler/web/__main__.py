"""python3 -m aircooler.web [--port 8765] [--host 127.0.0.1] [--allow-host NAME]: serves the page.

Bound to the loopback address by default, so that only this computer reaches
it; any other address prints a warning, since the page has no login. Either
way the server answers only requests that name it in their Host header: on
the loopback, by a loopback name; elsewhere, by the address it is bound to or
a name given with --allow-host (so that a site whose name is pointed at this
computer cannot reach the page from a browser).
"""

import argparse
import ipaddress
import socket
import sys
import warnings

from .. import CaseNoteWarning
from . import Limits, create_app

DEFAULT_PORT = 8765
DEFAULT_HOST = "127.0.0.1"


def is_loopback(host):
    """Whether the bind address names the loopback: "localhost" in any case,
    an IPv4 address in any of its spellings (127.1), an IPv6 one, or an IPv4
    address mapped into IPv6 (::ffff:127.0.0.1)."""
    host = host.strip("[]")
    if host.lower().rstrip(".") == "localhost":
        return True
    try:
        address = ipaddress.ip_address(host)
    except ValueError:
        try:
            address = ipaddress.ip_address(socket.inet_aton(host))
        except OSError:
            return False
    mapped = getattr(address, "ipv4_mapped", None)
    return (mapped or address).is_loopback


def shown_host(host):
    """The bind address as a URL and a Host header write it: an IPv6 one in brackets."""
    return f"[{host}]" if ":" in host else host


def allowed_hosts(host, port, extra=()):
    """The Host header values the server answers, with and without the port:
    the loopback names for a loopback bind, else the bound address; and the
    names given with --allow-host."""
    names = {"127.0.0.1", "localhost", "[::1]"} if is_loopback(host) else set()
    names |= {shown_host(host), *extra}
    return names | {f"{name}:{port}" for name in names}


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m aircooler.web",
                                     description="Serve the air-cooler sizing page on this computer.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT, help=f"TCP port (default {DEFAULT_PORT})")
    parser.add_argument("--host", default=DEFAULT_HOST,
                        help=f"address to bind (default {DEFAULT_HOST}, this computer only)")
    parser.add_argument("--allow-host", action="append", default=[], metavar="NAME",
                        help="also answer requests that name the server NAME (a host name of this computer); "
                             "may be given more than once")
    options = parser.parse_args(argv)
    if not 0 < options.port < 65536:
        parser.error(f"--port: {options.port} is not a TCP port")
    shown = shown_host(options.host)
    try:
        limits = Limits.from_environment()
    except ValueError as unread:
        parser.error(f"an AIRCOOLER_WEB_ variable does not read: {unread}")
    hosts = allowed_hosts(options.host, options.port, options.allow_host)
    if not is_loopback(options.host):
        names = ", ".join(sorted({shown, *options.allow_host}))
        print(f"aircooler.web: warning: bound to {options.host}, not the loopback address: anyone who can reach "
              f"this computer on port {options.port} can size cases and sweeps with it and read its answers, "
              f"since the page has no login; it answers requests naming it {names} (add names with "
              "--allow-host)", file=sys.stderr)
    app = create_app(allowed_hosts=hosts, limits=limits)
    # The page shows each case note beside its field; the server's terminal
    # need not repeat them.
    warnings.filterwarnings("ignore", category=CaseNoteWarning)
    print(f"aircooler.web: the page is at http://{shown}:{options.port}/ (Ctrl+C stops it)", flush=True)
    app.run(host=options.host, port=options.port, debug=False, use_reloader=False)


if __name__ == "__main__":
    main()
