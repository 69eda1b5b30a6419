"""python3 -m aircooler.web [--port 8765] [--host 127.0.0.1]: serves the page.

Bound to the loopback address by default, so that only this computer reaches
it; any other address prints a warning, since the page has no login.
"""

import argparse
import ipaddress
import sys
import warnings

from .. import CaseNoteWarning
from . import create_app

DEFAULT_PORT = 8765
DEFAULT_HOST = "127.0.0.1"


def is_loopback(host):
    if host == "localhost":
        return True
    try:
        return ipaddress.ip_address(host).is_loopback
    except ValueError:
        return False


def main(argv=None):
    parser = argparse.ArgumentParser(prog="python3 -m aircooler.web",
                                     description="Serve the air-cooler sizing page on this computer.")
    parser.add_argument("--port", type=int, default=DEFAULT_PORT, help=f"TCP port (default {DEFAULT_PORT})")
    parser.add_argument("--host", default=DEFAULT_HOST,
                        help=f"address to bind (default {DEFAULT_HOST}, this computer only)")
    options = parser.parse_args(argv)
    if not 0 < options.port < 65536:
        parser.error(f"--port: {options.port} is not a TCP port")
    shown_host = f"[{options.host}]" if ":" in options.host else options.host
    if is_loopback(options.host):
        names = {f"{name}:{options.port}" for name in ("127.0.0.1", "localhost", "[::1]", shown_host)}
        app = create_app(allowed_hosts=names)
    else:
        print(f"aircooler.web: warning: bound to {options.host}, not the loopback address: anyone who can reach "
              f"this computer on port {options.port} can use the page, which has no login", file=sys.stderr)
        app = create_app()
    # The page shows each case note beside its field; the server's terminal
    # need not repeat them.
    warnings.filterwarnings("ignore", category=CaseNoteWarning)
    print(f"aircooler.web: the page is at http://{shown_host}:{options.port}/ (Ctrl+C stops it)", flush=True)
    app.run(host=options.host, port=options.port, debug=False, use_reloader=False)


if __name__ == "__main__":
    main()
