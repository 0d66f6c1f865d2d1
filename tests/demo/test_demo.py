"""The demo as a newcomer meets it: scripts/run.sh without a display, in a run folder of its
own, with the usual ports held by other programs; the READMEs' examples against it; nothing
listening beyond loopback; the pendant seen and clicked in headless Chromium through the
viewer; the software update with the demo's own package, chosen on the touch list; Ctrl-C
ending everything it started, in order and quietly."""

import ipaddress
import json
import os
import re
import signal
import socket
import subprocess
import sys
import threading
import time
import urllib.request
import xml.etree.ElementTree as ET

import pytest

ROOT = os.environ.get("PENDANT_SOURCE_DIR") or os.path.abspath(
    os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import browser  # noqa: E402

URL_LINE = re.compile(r"Open the pendant in a browser: (\S+)")
ENV_LINE = re.compile(r"^  (\. \S*demo\.env)$", re.M)
CHECK = os.path.join(ROOT, "scripts", "checks", "readme_examples.py")
# The demo's former fixed ports: held by "other programs" while it starts.
USUAL_PORTS = (12345, 2222, 2121, 8765)


def session_pids(sid):
    pids = []
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[3]) == sid and fields[0] != "Z":
            pids.append(int(name))
    return pids


class Demo:
    def __init__(self, run_dir, *options):
        self.run_dir = str(run_dir)
        self.output = []
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        self.proc = subprocess.Popen(
            ["bash", os.path.join(ROOT, "scripts", "run.sh"), "--no-build",
             "--run-dir", self.run_dir, *options], cwd=ROOT, env=env, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True, start_new_session=True)
        self.url = None
        self._got_url = threading.Event()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.output.append(line)
            m = URL_LINE.search(line)
            if m:
                self.url = m.group(1)
                self._got_url.set()
        self._got_url.set()

    def wait_url(self, timeout):
        self._got_url.wait(timeout)
        return self.url

    def log(self):
        return "".join(self.output)

    def control(self, path, fields=None):
        """The virtual controller's control interface: POST `fields` or GET."""
        env = dict(line.strip().split("=", 1)
                   for line in open(os.path.join(self.run_dir, "demo.env")) if "=" in line)
        data = None if fields is None else json.dumps(fields).encode()
        req = urllib.request.Request(env["PENDANT_CONTROL"] + path, data=data,
                                     method="GET" if data is None else "POST")
        with urllib.request.urlopen(req, timeout=10) as r:
            assert r.status == 200
            return json.load(r)

    def set_state(self, fields):
        self.control("/set", fields)

    def ssh_commands(self):
        return [e.get("command") for e in self.control("/journal?channel=ssh")["entries"]]

    def login(self, key):
        """A [login] value of the demo's settings."""
        import configparser
        cp = configparser.ConfigParser(interpolation=None)
        cp.read(os.path.join(self.run_dir, "pendant.ini"))
        return cp.get("login", key)

    def interrupt(self, timeout=30):
        """Ctrl-C as a terminal sends it: SIGINT to the whole foreground group."""
        try:
            os.killpg(self.proc.pid, signal.SIGINT)
        except ProcessLookupError:
            pass
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            left = session_pids(self.proc.pid)
            if not left:
                return []
            time.sleep(0.1)
        left = session_pids(self.proc.pid)
        for pid in left:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        return left


@pytest.fixture(scope="module")
def demo(tmp_path_factory):
    held = []
    for port in USUAL_PORTS:
        s = socket.socket()
        try:
            s.bind(("127.0.0.1", port))
            s.listen()
            held.append(s)
        except OSError:
            s.close()  # already held by something else: just as good
    d = Demo(tmp_path_factory.mktemp("demo"))
    mark = 0
    try:
        url = d.wait_url(120)
        assert url, "run.sh printed no URL:\n" + d.log()
        assert url.startswith("http://127.0.0.1:")
        yield d
        mark = len(d.log())
    finally:
        left = d.interrupt()
        for s in held:
            s.close()
        assert not left, f"still running after Ctrl-C: {left}\n" + d.log()
        assert d.proc.wait(10) == 130, d.log()
    after = d.log()[mark:]
    # Newest first; the display outlives the pendant, so no X connection breaks under it.
    assert "run.sh: stopping the pendant, websockify, x11vnc, Xvfb, the virtual controller" \
        in after, after
    assert "X11" not in after and "XIO" not in after, after


def test_ctrl_c_reaches_run_sh_alone(demo):
    """A terminal sends Ctrl-C to its foreground group: everything run.sh started is in a
    group of its own, so run.sh alone gets it and stops the rest in order."""
    # run.sh prints the URL before it starts the pendant: wait for all five.
    deadline = time.monotonic() + 60
    while True:
        others = [pid for pid in session_pids(demo.proc.pid) if pid != demo.proc.pid]
        if len(others) >= 5 or time.monotonic() > deadline:
            break
        time.sleep(0.05)
    assert len(others) >= 5, others
    shared = [pid for pid in others if os.getpgid(pid) == demo.proc.pid]
    assert not shared, [open(f"/proc/{pid}/comm").read().strip() for pid in shared]


def test_readme_examples_run_against_the_demo(demo):
    m = ENV_LINE.search(demo.log())
    assert m, "run.sh printed no line to load its demo.env:\n" + demo.log()
    r = subprocess.run(["bash", "-c", m.group(1) + '\necho "$PENDANT_RUN $PENDANT_CONTROL"'],
                       cwd="/", text=True, stdout=subprocess.PIPE, timeout=10)
    assert r.stdout.split()[0] == demo.run_dir, r.stdout
    assert r.stdout.split()[1].startswith("http://127.0.0.1:"), r.stdout

    r = subprocess.run([sys.executable, CHECK, "--run-dir", demo.run_dir], cwd=ROOT, text=True,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
    assert r.returncode == 0, r.stdout
    assert "ok  README.md:" in r.stdout and "ok  io/README.md:" in r.stdout, r.stdout


def test_an_example_that_names_the_default_run_folder_fails(demo, tmp_path):
    md = tmp_path / "x.md"
    md.write_text("```sh example\ncurl -sf \"$PENDANT_CONTROL/state\"\n```\n\n"
                  "```sh example\ncat build/default/run/sim.ini\n```\n")
    r = subprocess.run([sys.executable, CHECK, "--run-dir", demo.run_dir, str(md)], cwd=ROOT,
                       text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=60)
    assert r.returncode == 1, r.stdout
    assert "1 passed, 1 failed" in r.stdout and "use $PENDANT_RUN" in r.stdout, r.stdout


def test_the_demo_passwords_have_no_look_alike_characters(demo):
    import configparser
    cp = configparser.ConfigParser(interpolation=None)
    cp.read(os.path.join(demo.run_dir, "pendant.ini"))
    secrets = [v for section in ("login", "accounts") for k, v in cp.items(section)
               if k == "id" or k.endswith("password")]
    assert len(secrets) == 6 and all(secrets), secrets
    for s in secrets:
        assert not set(s) & set("Il1Oo0"), s


def listening_sockets():
    """inode -> (address, port) of every listening TCP and bound UDP socket."""
    found = {}
    for name, listen_state in (("tcp", "0A"), ("tcp6", "0A"), ("udp", "07"), ("udp6", "07")):
        with open(f"/proc/net/{name}") as f:
            next(f)
            for line in f:
                parts = line.split()
                addr, port = parts[1].split(":")
                if parts[3] != listen_state:
                    continue
                raw = bytes.fromhex(addr)
                if len(raw) == 4:
                    ip = ipaddress.IPv4Address(raw[::-1])
                else:  # four 32-bit words, each in host (little-endian) order
                    ip = ipaddress.IPv6Address(b"".join(raw[i:i + 4][::-1]
                                                        for i in range(0, 16, 4)))
                found[parts[9]] = (ip, int(port, 16))
    return found


def test_nothing_listens_beyond_loopback(demo):
    sockets = listening_sockets()
    mine = []
    for pid in session_pids(demo.proc.pid):
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
        except OSError:
            continue
        for fd in fds:
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            m = re.match(r"socket:\[(\d+)\]", target)
            if m and m.group(1) in sockets:
                ip, port = sockets[m.group(1)]
                comm = open(f"/proc/{pid}/comm").read().strip()
                mine.append((comm, str(ip), port))
                assert ip.is_loopback or (ip.version == 6 and ip.ipv4_mapped
                                          and ip.ipv4_mapped.is_loopback), (comm, str(ip), port)
    # the virtual controller's four, x11vnc and websockify
    assert len(mine) >= 6, mine


def near(pixel, colour, tolerance=12):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


# A few pixels of the main window's frame: the page button that is lit, the others plain.
HOME_BUTTON, SETTING_BUTTON, SIDE_BAR = (10, 30), (200, 30), (40, 500)
LIT, PLAIN, SIDE = (95, 143, 219), (255, 255, 255), (46, 85, 153)
# The login dialog's Cancel button.
LOGIN_CANCEL, GREY_BUTTON = (421, 367), (110, 110, 110)


# The controller status box of the menu bar.
STATUS_BOX = (822, 26, 964, 78)


def changed(a, b):
    """How many pixels of two crops of one size differ."""
    return sum(1 for p, q in zip(a.getdata(), b.getdata()) if not near(p, q, 40))


def shows(image, lit, plain):
    px = image.getpixel
    return near(px(lit), LIT) and near(px(plain), PLAIN)


def wait_screen(b, condition, timeout):
    from PIL import Image
    import io
    deadline = time.monotonic() + timeout
    image = None
    while time.monotonic() < deadline:
        image = Image.open(io.BytesIO(b.screenshot())).convert("RGB")
        if condition(image):
            return image, True
        time.sleep(0.5)
    return image, False


@pytest.mark.skipif(browser.find_chromium() is None,
                    reason="chromium is not installed (scripts/setup.sh installs it)")
def test_browser_shows_the_home_page_and_a_click_switches_pages(demo, tmp_path):
    with browser.Browser() as b:
        browser.open_viewer(b, demo.url)
        home, ok = wait_screen(b, lambda im: shows(im, HOME_BUTTON, SETTING_BUTTON), 90)
        home.save(tmp_path / "home.png")
        assert ok, f"no home page in the viewer: {tmp_path / 'home.png'}\n" + demo.log()
        assert home.size == (browser.WIDTH, browser.HEIGHT)
        assert near(home.getpixel(SIDE_BAR), SIDE)
        assert len(home.getcolors(1 << 20)) > 200  # a whole page, not a blank frame

        # The controller's live state, through the viewer: an error status in the menu bar.
        status = home.crop(STATUS_BOX)
        demo.set_state({"system_status": 10, "error_code": 1})
        shown, ok = wait_screen(b, lambda im: changed(status, im.crop(STATUS_BOX)) > 100, 20)
        shown.save(tmp_path / "status.png")
        demo.set_state({"system_status": 4, "error_code": 0})
        assert ok, f"the controller's error status did not show: {tmp_path / 'status.png'}"

        # The key switch is in teach: the first status opened the login dialog. Cancel it.
        dialog, ok = wait_screen(b, lambda im: near(im.getpixel(LOGIN_CANCEL), GREY_BUTTON), 20)
        dialog.save(tmp_path / "login.png")
        assert ok, f"no login dialog at the first status: {tmp_path / 'login.png'}"
        b.click(*LOGIN_CANCEL)

        b.click(229, 45)  # the "Setting" button
        setting, ok = wait_screen(b, lambda im: shows(im, SETTING_BUTTON, HOME_BUTTON), 20)
        setting.save(tmp_path / "setting.png")
        assert ok, f"the click did not switch to the Setting page: {tmp_path / 'setting.png'}"


@pytest.mark.parametrize("option", ["--command-port", "--ssh-port", "--ftp-port", "--control-port",
                                    "--web-port"])
def test_a_taken_port_is_named(tmp_path, option):
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen()
    port = s.getsockname()[1]
    p = subprocess.Popen(["bash", os.path.join(ROOT, "scripts", "run.sh"), "--no-build",
                          "--browser", "--run-dir", str(tmp_path), option, str(port)],
                         cwd=ROOT, text=True, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         start_new_session=True)
    try:
        out, err = p.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        os.killpg(p.pid, signal.SIGTERM)  # run.sh's own clean-up ends what it started
        out, err = p.communicate(timeout=30)
    finally:
        s.close()
    assert p.returncode == 1, out + err
    name = option[2:-5]
    assert f"port {port} ({name}) is taken by another program" in err, err
    assert "Open the pendant" not in out


def form_buttons(form):
    """name -> centre of each widget directly on a form's root, in the form's coordinates."""
    root = ET.parse(os.path.join(ROOT, "assets", "_uiFiles", form)).getroot().find("widget")
    out = {}
    for w in root.findall("widget"):
        r = w.find("property[@name='geometry']/rect")
        if r is not None:
            x, y, w_, h = (int(r.findtext(k)) for k in ("x", "y", "width", "height"))
            out[w.get("name")] = (x + w_ // 2, y + h // 2)
    return out


# Where the pendant puts the login dialog and the login fields' keyboard on the screen.
LOGIN_AT, KEYBOARD_AT = (89, 95), (35, 390)
# The settings page's update buttons (its maintenance frame is at 10, 430 of the page, the
# page 90 px below the screen's top) and the chooser's first row and Open button (the
# chooser is centred on the window).
CHOOSE, UPDATE = (495, 607), (495, 661)
FIRST_ROW, OPEN, OPEN_EDGE = (640, 238), (974, 662), (900, 690)
# The question box's YES.
YES, YES_EDGE = (634, 488), (560, 508)
OK, OK_EDGE = (846, 488), (770, 508)
# The terminate window's Close.
CLOSE, CLOSE_EDGE = (640, 630), (510, 660)
BLUE = (54, 114, 223)


def at(origin, point):
    return origin[0] + point[0], origin[1] + point[1]


def type_keys(b, text):
    """Types `text` on the login keyboard, then Enter."""
    keys = form_buttons("keyboard.ui")
    upper = False
    for c in text:
        if c.isalpha() and c.isupper() != upper:
            b.click(*at(KEYBOARD_AT, keys["keyboard_pushButton_caps"]))
            upper = not upper
        b.click(*at(KEYBOARD_AT, keys["keyboard_pushButton_" + c.lower()]))
    if upper:
        b.click(*at(KEYBOARD_AT, keys["keyboard_pushButton_caps"]))
    b.click(*at(KEYBOARD_AT, keys["keyboard_pushButton_enter"]))


def wait_true(condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return False


def see(b, tmp_path, name, condition, timeout=20):
    """Waits for the screen to meet `condition`, keeps the screenshot as NAME.png, and fails
    naming it when the screen did not."""
    image, ok = wait_screen(b, condition, timeout)
    image.save(tmp_path / f"{name}.png")
    assert ok, f"no {name}: {tmp_path / (name + '.png')}"


def lit(point, colour=BLUE):
    return lambda im: near(im.getpixel(point), colour, 30)


@pytest.mark.skipif(browser.find_chromium() is None,
                    reason="chromium is not installed (scripts/setup.sh installs it)")
def test_the_update_with_the_demos_package_through_the_touch_chooser(tmp_path):
    """run.sh --package puts the demo's package on its update media; logged in, the
    operator chooses it on the touch list and updates (the stand-in installer), the tools
    are checked again and the pendant ends for its new version."""
    d = Demo(tmp_path / "run", "--package")
    try:
        assert d.wait_url(180), "run.sh printed no URL:\n" + d.log()
        stick = os.path.join(d.run_dir, "media", "DEMO USB")
        debs = [f for f in os.listdir(stick) if f.endswith(".deb")]
        assert len(debs) == 1, debs
        deb = os.path.join(stick, debs[0])
        assert subprocess.run(["dpkg-deb", "-f", deb, "Package"], text=True,
                              stdout=subprocess.PIPE).stdout.strip() == "pendant"
        login = form_buttons("Login.ui")
        enter = at(KEYBOARD_AT, form_buttons("keyboard.ui")["keyboard_pushButton_enter"])
        with browser.Browser() as b:
            browser.open_viewer(b, d.url)
            see(b, tmp_path, "login dialog", lit(LOGIN_CANCEL, GREY_BUTTON), 90)
            for field, key in (("ID_QLine", "id"), ("PW_QLine", "user_password")):
                b.click(*at(LOGIN_AT, login[field]))
                see(b, tmp_path, "keyboard", lit(enter))
                type_keys(b, d.login(key))
                see(b, tmp_path, "typed", lambda im: not lit(enter)(im))
            b.click(*at(LOGIN_AT, login["Login_Button"]))
            b.click(229, 45)  # Setting
            see(b, tmp_path, "setting page", lambda im: shows(im, SETTING_BUTTON, HOME_BUTTON))
            b.click(*CHOOSE)
            see(b, tmp_path, "chooser", lit(OPEN_EDGE))
            b.click(*FIRST_ROW)
            b.click(*OPEN)
            see(b, tmp_path, "chosen", lambda im: not lit(OPEN_EDGE)(im)
                and not lit(OPEN_EDGE, (120, 195, 255))(im))  # neither Open nor Open pressed
            checks = lambda: d.ssh_commands().count("ls /opt/m470/tools/TP_version")
            before = checks()
            b.click(*UPDATE)
            see(b, tmp_path, "question", lit(YES_EDGE))
            b.click(*YES)
            # The tools are checked again after the installation, then the box says so.
            assert wait_true(lambda: checks() > before, 60), d.log()
            see(b, tmp_path, "success box", lit(OK_EDGE))
            b.click(*OK)
            # The program ends for its new version (exit status 4, which the board's unit
            # restarts), and run.sh with it, once the terminate window is closed.
            see(b, tmp_path, "terminate window", lit(CLOSE_EDGE), 30)
            b.click(*CLOSE)
            assert d.proc.wait(60) == 4, d.log()
        # The path as the chooser gave it, its blank escaped in the history.
        stored = deb.replace(" ", "\\ ")
        with open(os.path.join(ROOT, "build", "default", "stage", "exeFiles", "history.txt")) as f:
            assert f"update [{stored}] Success" in f.read()
    finally:
        left = d.interrupt()
        assert not left, f"still running: {left}\n" + d.log()
