#!/usr/bin/python3
"""Figures of the virtual controller: time to READY, command round trip, status line over
SSH (paramiko client, one connection), FTP retrieve. Prints them; asserts nothing.

    /usr/bin/python3 sim/bench.py [--rounds N]
"""

import argparse
import io
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vcsim.client import VirtualControllerProcess  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=1000)
    args = ap.parse_args()
    n = max(1, args.rounds)

    t = time.perf_counter()
    vc = VirtualControllerProcess().start()
    print(f"start to READY: {(time.perf_counter() - t) * 1000:.1f} ms")
    try:
        c = vc.command_client()
        t = time.perf_counter()
        for _ in range(n):
            c.results(30)
        print(f"command round trip (version): {(time.perf_counter() - t) / n * 1e3:.3f} ms")
        t = time.perf_counter()
        for _ in range(n):
            c.results(44)
        print(f"command round trip (mark_mt): {(time.perf_counter() - t) / n * 1e3:.3f} ms")
        c.close()

        client = vc.ssh()
        m = max(1, n // 20)
        t = time.perf_counter()
        for _ in range(m):
            _, out, _ = client.exec_command("python /opt/m470/tools/read_position.py")
            out.read()
        print(f"status line over SSH: {(time.perf_counter() - t) / m * 1e3:.2f} ms "
              "(client with TCP_NODELAY; a libssh client without SSH_OPTIONS_NODELAY "
              "waits ~40 ms more per command)")
        client.close()

        f = vc.ftp()
        t = time.perf_counter()
        for _ in range(m):
            f.retrbinary("RETR teach_data", io.BytesIO().write)
        print(f"FTP retrieve of teach_data: {(time.perf_counter() - t) / m * 1e3:.2f} ms")
        f.quit()
    finally:
        vc.cleanup()


if __name__ == "__main__":
    main()
