"""Settings file of the virtual controller (INI)."""

import configparser
import re

DEFAULTS = {
    "ports": {"command": "0", "ssh": "0", "ftp": "0", "control": "0"},
    "robot": {
        "model": "KTE0650P01",
        "axes": "auto",
        "serial": "VC-0001",
        "mcs_version": "v1.5.0-3",
        "mcs_build": "20240105",
        "home": "0,90,0,0,0,0,0,0",
        "servo": "true",
        "key_switch": "3",
        "reply_form": "auto",
        "speed_scale": "1.0",
        "max_joint_speed": "180.0",
        "max_rot_speed": "180.0",
        "queue_limit": "100",
        "saveparams_delay": "0.2",
    },
    "version": {"major": "1", "minor": "0", "patch": "0"},
    "ftp": {"login_folder": "", "idle_timeout": "300"},
    "content": {"demo": "true", "tool_version": "1.0.4.5"},
    "ssh": {"auth": "password"},
    # Which programs play the SSH and FTP sides: the Python servers, or Debian's own
    # (real_servers.py; needs root).
    "servers": {"ssh": "python", "ftp": "python"},
}

REQUIRED = {"accounts": ("user_name", "user_password", "root_name", "root_password")}


class ConfigError(Exception):
    pass


def load(path):
    cfg = configparser.ConfigParser(interpolation=None)
    for section, values in DEFAULTS.items():
        cfg[section] = dict(values)
    read = cfg.read(path, encoding="utf-8")
    if not read:
        raise ConfigError(f"cannot read settings file {path}")
    for section, keys in REQUIRED.items():
        for key in keys:
            if not cfg.has_option(section, key) or not cfg.get(section, key):
                raise ConfigError(f"settings file {path}: [{section}] {key} is missing")
    for key in ("user_name", "root_name"):
        if not re.fullmatch(r"[a-z_][a-z0-9_-]{0,31}", cfg.get("accounts", key)):
            raise ConfigError(f"[accounts] {key}: not an account name")
    for key in DEFAULTS["ports"]:
        try:
            port = cfg.getint("ports", key)
        except ValueError:
            raise ConfigError(f"[ports] {key}: not a number")
        if not 0 <= port <= 65535:
            raise ConfigError(f"[ports] {key}: {port} is no port")
    try:
        for key in ("speed_scale", "max_joint_speed", "max_rot_speed", "saveparams_delay"):
            if cfg.getfloat("robot", key) < 0:
                raise ConfigError(f"[robot] {key}: must not be negative")
        if cfg.getfloat("ftp", "idle_timeout") <= 0:
            raise ConfigError("[ftp] idle_timeout: must be positive")
        for key in ("queue_limit", "key_switch"):
            cfg.getint("robot", key)
        cfg.getboolean("robot", "servo")
        for key in ("major", "minor", "patch"):
            cfg.getint("version", key)
    except ValueError as e:
        raise ConfigError(f"settings file {path}: {e}")
    if cfg.get("servers", "ssh") not in ("python", "openssh", "openssh-kbd", "dropbear"):
        raise ConfigError("[servers] ssh: python, openssh, openssh-kbd or dropbear")
    if cfg.get("servers", "ftp") not in ("python", "vsftpd"):
        raise ConfigError("[servers] ftp: python or vsftpd")
    if cfg.get("ssh", "auth") not in ("password", "keyboard-interactive", "both"):
        raise ConfigError("[ssh] auth: password, keyboard-interactive or both")
    if cfg.get("robot", "reply_form") not in ("auto", "short", "long"):
        raise ConfigError("[robot] reply_form: auto, short or long")
    return cfg
