#!/usr/bin/env python3
"""Looks at the demo the way a person does: headless Chromium opens the noVNC page, waits
until the pendant's screen is in it, takes screenshots and clicks. Chromium is driven over
its DevTools pipe (no listening socket).

  browser.py URL OUT.png [--click X,Y OUT2.png]...   screenshots (and clicks, in the
                                                     pendant's 1280 x 800 coordinates)

Chromium is found on PATH (chromium, chromium-browser) or in $PENDANT_CHROMIUM."""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

WIDTH, HEIGHT = 1280, 800


def find_chromium():
    given = os.environ.get("PENDANT_CHROMIUM")
    if given:
        return given if os.access(given, os.X_OK) else None
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


class BrowserError(RuntimeError):
    pass


class Browser:
    """One headless Chromium with one page of WIDTH x HEIGHT."""

    def __init__(self, chromium=None):
        chromium = chromium or find_chromium()
        if not chromium:
            raise BrowserError("chromium is not installed (scripts/setup.sh installs it)")
        self.profile = tempfile.mkdtemp(prefix="pendant-chromium-")
        args = [chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", f"--user-data-dir={self.profile}",
                "--remote-debugging-pipe", f"--window-size={WIDTH},{HEIGHT}",
                "--hide-scrollbars", "about:blank"]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium refuses to start as root without it
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()

        def pipes():
            # Through fresh numbers first: the pipe ends may already be 3 or 4.
            r, w = os.dup(to_child_r), os.dup(from_child_w)
            os.dup2(r, 3)
            os.dup2(w, 4)

        self.proc = subprocess.Popen(args, preexec_fn=pipes, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_child_r)
        os.close(from_child_w)
        self._buf = b""
        self._id = 0
        self.session = None

    def close(self):
        try:
            os.close(self._to_child)
        except OSError:
            pass
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        os.close(self._from_child)
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def call(self, method, params=None, timeout=30):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params or {}}
        if self.session and not method.startswith("Target."):
            msg["sessionId"] = self.session
        os.write(self._to_child, json.dumps(msg).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            while b"\0" in self._buf:
                raw, self._buf = self._buf.split(b"\0", 1)
                reply = json.loads(raw)
                if reply.get("id") == self._id:
                    if "error" in reply:
                        raise BrowserError(f"{method}: {reply['error'].get('message')}")
                    return reply.get("result", {})
            if time.monotonic() > deadline:
                raise BrowserError(f"{method}: no answer from chromium in {timeout} s")
            chunk = os.read(self._from_child, 1 << 20)
            if not chunk:
                raise BrowserError("chromium ended")
            self._buf += chunk

    def open(self, url):
        target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": target, "flatten": True})["sessionId"]
        self.call("Emulation.setDeviceMetricsOverride",
                  {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})
        self.call("Page.navigate", {"url": url})

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return r.get("result", {}).get("value")

    def wait_for(self, expression, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            time.sleep(0.2)
        return False

    def screenshot(self):
        data = self.call("Page.captureScreenshot", {"format": "png"})["data"]
        return base64.b64decode(data)

    def click(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent",
                      {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def open_viewer(browser, url, timeout=60):
    """Opens the noVNC page and waits until it is connected and shows a screen."""
    browser.open(url)
    if not browser.wait_for("document.documentElement.classList.contains('noVNC_connected')",
                            timeout):
        status = browser.evaluate(
            "(document.getElementById('noVNC_status') || {}).textContent || ''")
        raise BrowserError(f"the viewer did not connect within {timeout} s: {status!r}")
    # noVNC's own control bar would cover the pendant's left edge in every screenshot.
    browser.evaluate("document.getElementById('noVNC_control_bar_anchor').style.display = 'none'")


def main():
    ap = argparse.ArgumentParser(description="Screenshots of the demo through its viewer")
    ap.add_argument("url")
    ap.add_argument("out")
    ap.add_argument("--wait", type=float, default=3.0,
                    help="seconds to let the screen settle before the first screenshot")
    ap.add_argument("--click-wait", type=float, default=3.0,
                    help="seconds between a click and its screenshot")
    ap.add_argument("--click", nargs=2, action="append", default=[], metavar=("X,Y", "OUT"))
    args = ap.parse_args()
    try:
        with Browser() as b:
            open_viewer(b, args.url)
            time.sleep(args.wait)
            with open(args.out, "wb") as f:
                f.write(b.screenshot())
            for xy, out in args.click:
                x, y = (int(v) for v in xy.split(","))
                b.click(x, y)
                time.sleep(args.click_wait)
                with open(out, "wb") as f:
                    f.write(b.screenshot())
    except BrowserError as e:
        sys.exit(f"browser.py: {e}")


if __name__ == "__main__":
    main()
