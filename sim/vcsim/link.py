"""The pendant's link watch: pings of the controller that a test can make fail.

Pings of 127.0.0.1 always come back, so a lost link is played by the `link_down` fault. The
control interface answers `POST /ping`, and the program written into the state folder (its
path is `"ping"` in the READY line) takes a ping program's arguments (`-c 1 -w 1 ADDRESS`)
and exits 0 for an answered ping, 1 for a lost one, as ping does. Every ping is journaled.
"""

import os
import sys

PROGRAM = """#!{python}
# The virtual controller's stand-in for ping: asks its control interface on 127.0.0.1.
import http.client
import json
import sys

try:
    c = http.client.HTTPConnection("127.0.0.1", {port}, timeout=1.0)
    c.request("POST", "/ping", body="{{}}", headers={{"Content-Type": "application/json"}})
    answered = json.loads(c.getresponse().read().decode()).get("answered") is True
except (OSError, ValueError):
    answered = False
sys.exit(0 if answered else 1)
"""


def ping(faults, journal):
    answered = faults.take(("link_down",)) is None
    journal.add("link", event="ping", answered=answered)
    return answered


def write_ping_program(state_dir, control_port):
    path = os.path.join(state_dir, "ping")
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(PROGRAM.format(python=sys.executable or "/usr/bin/python3", port=control_port))
    os.chmod(tmp, 0o755)
    os.replace(tmp, path)
    return os.path.abspath(path)
