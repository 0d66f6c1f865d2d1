"""Runs one SSH command of a real SSH server (its forced command) on the virtual controller.

    /usr/bin/python3 -I -S exec_client.py SOCKET

The server starts it as the logged-in account, with the client's command in
SSH_ORIGINAL_COMMAND. It hands the command to the virtual controller over the Unix socket,
relays standard input there and its answers back to standard output and standard error,
and exits with the command's status. It ends when the SSH channel closes (its standard
output is gone), which ends a long-running command (the link script) as on the controller.

Frames both ways: one kind byte, a 4-byte big-endian length, the data. To the controller:
"i" input, "e" end of input. From it: "o" output, "r" error output, "x" exit status.
Self-contained (the standard library only): it is copied where the account can read it.
"""

import json
import os
import select
import socket
import struct
import sys


def frame(kind, data=b""):
    return kind + struct.pack(">I", len(data)) + data


def write_all(fd, data):
    while data:
        n = os.write(fd, data)
        data = data[n:]


def main():
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.connect(sys.argv[1])
    command = os.environ.get("SSH_ORIGINAL_COMMAND", "")
    sock.sendall(json.dumps({"command": command}).encode() + b"\n")
    poller = select.poll()
    poller.register(sock.fileno(), select.POLLIN)
    poller.register(0, select.POLLIN)
    poller.register(1, 0)  # only its error: the reader (the SSH channel) is gone
    buf = b""
    stdin_open = True
    while True:
        for fd, ev in poller.poll():
            if fd == 1:
                return 255
            if fd == 0:
                data = os.read(0, 65536) if ev & (select.POLLIN | select.POLLHUP) else b""
                if data:
                    sock.sendall(frame(b"i", data))
                elif stdin_open:
                    stdin_open = False
                    poller.unregister(0)
                    sock.sendall(frame(b"e"))
                continue
            data = sock.recv(65536)
            if not data:
                return 255
            buf += data
            while len(buf) >= 5:
                kind = buf[:1]
                size = struct.unpack(">I", buf[1:5])[0]
                if len(buf) < 5 + size:
                    break
                body, buf = buf[5:5 + size], buf[5 + size:]
                try:
                    if kind == b"o":
                        write_all(1, body)
                    elif kind == b"r":
                        write_all(2, body)
                    elif kind == b"x":
                        return struct.unpack(">i", body)[0] & 0xFF
                except BrokenPipeError:
                    return 255


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, ValueError):
        sys.exit(255)
