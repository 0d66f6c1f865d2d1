#!/usr/bin/env python3
"""Writes a matching pair of settings files for a pendant and a virtual controller on
127.0.0.1: OUTDIR/pendant.ini and OUTDIR/sim.ini, both mode 0600.

  dev-config.py OUTDIR [--command-port N] [--ssh-port N] [--ftp-port N] [--control-port N]
      Secrets are made up at random the first time and kept afterwards. The virtual
      controller's ports are set every time: 0 (the default) lets it take free ones. The
      software update's installer is a stand-in that installs nothing, and its media folder
      OUTDIR/media.
  dev-config.py OUTDIR --ready FILE
      Copies the ports the virtual controller took (its READY line, as written to its ready
      file) into pendant.ini, and writes OUTDIR/demo.env for shells and scripts:
      PENDANT_RUN (OUTDIR itself), PENDANT_COMMAND_PORT, PENDANT_SSH_PORT, PENDANT_FTP_PORT,
      PENDANT_CONTROL_PORT and PENDANT_CONTROL (the control interface's URL)."""

import argparse
import configparser
import io
import json
import os
import secrets
import shlex
import string
import sys

# Read off a screen and typed on a touch keyboard: no characters that pass for each other
# (I, l, 1; O, o, 0).
ALPHABET = "".join(c for c in string.ascii_letters + string.digits if c not in "Il1Oo0")
PORTS = ("command", "ssh", "ftp", "control")
# The demo's package installer: prints and installs nothing.
STAND_IN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "update-stand-in.sh")

# pendant.ini key of each virtual controller port the pendant uses.
PENDANT_KEYS = {"command": "command_port", "ssh": "ssh_port", "ftp": "ftp_port"}


def ini_value(text):
    """A value as the pendant reads it: as it stands, or in double quotes (with \\" and
    \\\\ inside) when it has blanks at its ends or begins with a quote."""
    if "\n" in text or "\r" in text:
        sys.exit(f"dev-config: a settings value cannot hold a line end: {text!r}")
    if text and (text[0] in ' \t"' or text[-1] in ' \t'):
        return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'
    return text


def secret(n):
    return "".join(secrets.choice(ALPHABET) for _ in range(n))


def write_private(path, text):
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(text)
    os.chmod(tmp, 0o600)
    os.replace(tmp, path)


def read_ini(path):
    cp = configparser.ConfigParser(interpolation=None)
    cp.optionxform = str
    cp.read(path)
    return cp


def write_ini(path, cp):
    buf = io.StringIO()
    cp.write(buf, space_around_delimiters=False)
    write_private(path, buf.getvalue())


def create(pendant_ini, sim_ini, state):
    user_pw, root_pw = secret(4), secret(8)
    write_private(sim_ini, f"""[accounts]
user_name=m470usr
user_password={user_pw}
root_name=root
root_password={root_pw}

[ports]
command=0
ssh=0
ftp=0
control=0
""")
    write_private(pendant_ini, f"""[controller]
address=127.0.0.1
command_port=12345
ssh_port=2222
ftp_port=2121
known_hosts={ini_value(os.path.join(state, 'known_hosts'))}
virtual=true

[pendant]
address=127.0.0.1
device_form=desktop
ping_program=ping

[accounts]
user_name=m470usr
user_password={user_pw}
root_name=root
root_password={root_pw}

[login]
id={secret(4)}
user_password={secret(4)}
engineer_password={secret(9)}
expert_password={secret(6)}

[update]
installer={ini_value(STAND_IN)}
media={ini_value(os.path.join(os.path.dirname(pendant_ini), 'media'))}
""")
    print(f"dev-config: wrote {pendant_ini} and {sim_ini}")


def port_arg(text):
    try:
        n = int(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"not a port: {text}") from None
    if not 0 <= n <= 65535:
        raise argparse.ArgumentTypeError(f"not a port (0 to 65535): {text}")
    return n


def take_ready(out, pendant_ini, ready_file):
    with open(ready_file) as f:
        ready = json.load(f)
    cp = read_ini(pendant_ini)
    if not cp.has_section("controller"):
        cp.add_section("controller")
    for name, key in PENDANT_KEYS.items():
        cp.set("controller", key, str(int(ready[name])))
    cp.set("controller", "known_hosts", ini_value(ready["known_hosts"]))
    # The one controller that may be given the development stand-ins of the tool files.
    cp.set("controller", "virtual", "true")
    write_ini(pendant_ini, cp)
    env = [f"PENDANT_RUN={shlex.quote(out)}"]
    env += [f"PENDANT_{name.upper()}_PORT={int(ready[name])}" for name in PORTS]
    env.append(f"PENDANT_CONTROL=http://127.0.0.1:{int(ready['control'])}")
    with open(os.path.join(out, "demo.env"), "w") as f:
        f.write("\n".join(env) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("outdir")
    for name in PORTS:
        ap.add_argument(f"--{name}-port", type=port_arg, default=0, metavar="N",
                        help=f"virtual controller {name} port (0: a free one)")
    ap.add_argument("--ready", metavar="FILE",
                    help="copy the ports of the virtual controller's ready file into pendant.ini")
    args = ap.parse_args()
    out = os.path.abspath(args.outdir)
    os.makedirs(out, exist_ok=True)
    pendant_ini = os.path.join(out, "pendant.ini")
    sim_ini = os.path.join(out, "sim.ini")
    if args.ready:
        if not os.path.exists(pendant_ini):
            sys.exit(f"dev-config: {pendant_ini} does not exist")
        take_ready(out, pendant_ini, args.ready)
        return
    if not (os.path.exists(pendant_ini) and os.path.exists(sim_ini)):
        create(pendant_ini, sim_ini, os.path.join(out, "state"))
    cp = read_ini(pendant_ini)
    if not cp.has_section("update"):
        cp.add_section("update")
    wanted = {
        # Never the system's package installer in a demo.
        "installer": ini_value(STAND_IN),
        # The demo's update media: where run.sh --package puts the demo's package.
        "media": ini_value(os.path.join(out, "media")),
    }
    missing = {k: v for k, v in wanted.items() if not cp.has_option("update", k)}
    for key, value in missing.items():
        cp.set("update", key, value)
    if missing:
        write_ini(pendant_ini, cp)
    os.makedirs(os.path.join(out, "media"), exist_ok=True)
    cp = read_ini(sim_ini)
    if not cp.has_section("ports"):
        cp.add_section("ports")
    for name in PORTS:
        cp.set("ports", name, str(getattr(args, f"{name}_port")))
    write_ini(sim_ini, cp)


if __name__ == "__main__":
    main()
