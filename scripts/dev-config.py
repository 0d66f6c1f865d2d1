#!/usr/bin/env python3
"""Writes a matching pair of settings files for a pendant and a virtual controller on
127.0.0.1: OUTDIR/pendant.ini and OUTDIR/sim.ini. Secrets are made up at random the first
time and kept afterwards; both files are mode 0600. Existing files are left as they are."""

import os
import secrets
import string
import sys

ALPHABET = string.ascii_letters + string.digits


def secret(n):
    return "".join(secrets.choice(ALPHABET) for _ in range(n))


def write_private(path, text):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w") as f:
        f.write(text)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: dev-config.py OUTDIR")
    out = os.path.abspath(sys.argv[1])
    os.makedirs(out, exist_ok=True)
    pendant_ini = os.path.join(out, "pendant.ini")
    sim_ini = os.path.join(out, "sim.ini")
    if os.path.exists(pendant_ini) and os.path.exists(sim_ini):
        return
    state = os.path.join(out, "state")
    user_pw, root_pw = secret(4), secret(8)
    ports = {"command": 12345, "ssh": 2222, "ftp": 2121, "control": 8765}
    write_private(sim_ini, f"""[accounts]
user_name=m470usr
user_password={user_pw}
root_name=root
root_password={root_pw}

[ports]
command={ports['command']}
ssh={ports['ssh']}
ftp={ports['ftp']}
control={ports['control']}
""")
    write_private(pendant_ini, f"""[controller]
address=127.0.0.1
command_port={ports['command']}
ssh_port={ports['ssh']}
ftp_port={ports['ftp']}
known_hosts={os.path.join(state, 'known_hosts')}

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
""")
    print(f"dev-config: wrote {pendant_ini} and {sim_ini}")


if __name__ == "__main__":
    main()
