#!/usr/bin/env python3
"""Runs one test command in an environment of its own.

Every test gets a private HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR, so it never touches the
developer's settings, keyring or desktop. On request it also gets an Xvfb display with openbox
(--x11), a private D-Bus session bus (--dbus; nothing on it is started on demand, so there is no
Secret Service), and an unlocked gnome-keyring on that bus (--keyring). Everything started
here is stopped again when the test ends, including whatever the test itself left running.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

KEYRING_PASSWORD = b"test-only-keyring-password"

# The unprivileged user a root test run starts sway as (nobody on Debian).
SWAY_UID = 65534
SWAY_GID = 65534
SWAY_CONFIG = """output HEADLESS-1 resolution 1280x800 background #2e3440 solid_color
xwayland disable
"""

BARE_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Environment:
    def __init__(self):
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="brimlark-test-")
        self.env = dict(os.environ)

    def start(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def isolate_home(self):
        for name in ("home", "config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.root, name), mode=0o700)
        self.env.update(
            HOME=os.path.join(self.root, "home"),
            XDG_CONFIG_HOME=os.path.join(self.root, "config"),
            XDG_DATA_HOME=os.path.join(self.root, "data"),
            XDG_CACHE_HOME=os.path.join(self.root, "cache"),
            XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
            QT_QPA_PLATFORM="offscreen",
            BRIMLARK_TEST_ROOT=self.root,
        )
        for name in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY",
                     "GNOME_KEYRING_CONTROL", "SSH_AUTH_SOCK", "XAUTHORITY",
                     "SWAYSOCK"):
            self.env.pop(name, None)

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                    "-nolisten", "tcp", "-noreset"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        self.wait_for(lambda: self.quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                         expect=b"window id"), "openbox")

    def start_wayland(self):
        """A headless sway as an unprivileged user (sway refuses to run as root)."""
        # sway's user must pass through our folder to its own ones (but cannot list it).
        os.chmod(self.root, 0o711)
        home = os.path.join(self.root, "sway-home")
        runtime = os.path.join(self.root, "sway-runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
            os.chown(folder, SWAY_UID, SWAY_GID)
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as file:
            file.write(SWAY_CONFIG)
        os.chmod(config, 0o644)
        env = dict(self.env, HOME=home, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        privileges = []
        if os.geteuid() == 0:
            privileges = ["setpriv", "--reuid=%d" % SWAY_UID, "--regid=%d" % SWAY_GID,
                          "--clear-groups"]
        log = open(os.path.join(self.root, "sway.log"), "wb")
        self.start([*privileges, "sway", "-c", config], env=env,
                   stdout=log, stderr=log)
        socket = os.path.join(runtime, "wayland-1")
        self.wait_for(lambda: os.path.exists(socket), "sway")
        self.wait_for(lambda: any(name.startswith("sway-ipc.") for name in os.listdir(runtime)),
                      "sway's IPC socket")
        ipc = next(name for name in os.listdir(runtime) if name.startswith("sway-ipc."))
        # An absolute WAYLAND_DISPLAY reaches sway's socket whatever our XDG_RUNTIME_DIR is.
        self.env.update(WAYLAND_DISPLAY=socket, SWAYSOCK=os.path.join(runtime, ipc), XDG_SESSION_TYPE="wayland",
                        XDG_CURRENT_DESKTOP="sway", QT_QPA_PLATFORM="wayland")
        self.wait_for(lambda: self.quiet(["wl-paste", "--list-types"], expect=b"",
                                         accept_failure=True), "sway")

    def start_session_bus(self, activation=True):
        config = ["--session"]
        if not activation:
            # Nothing on the bus can be started on demand: without this, the first call to the
            # Secret Service would start the machine's gnome-keyring.
            path = os.path.join(self.root, "session-bus.conf")
            with open(path, "w") as file:
                file.write(BARE_BUS_CONFIG % os.path.join(self.root, "runtime"))
            config = ["--config-file=" + path]
        process = self.start(["dbus-daemon", *config, "--nofork", "--print-address=1"],
                             stdout=subprocess.PIPE)
        address = process.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_keyring(self):
        keyring = self.start(["gnome-keyring-daemon", "--foreground", "--unlock",
                              "--components=secrets"],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        keyring.stdin.write(KEYRING_PASSWORD)
        keyring.stdin.close()
        self.wait_for(lambda: self.quiet(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.secrets"], expect=b"boolean true"), "gnome-keyring")

    def quiet(self, argv, expect, accept_failure=False):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=10)
        if accept_failure:
            # Answered at all: "No selection" is an answer too.
            return result.returncode in (0, 1) and expect in result.stdout
        return result.returncode == 0 and expect in result.stdout

    @staticmethod
    def wait_for(condition, what, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise RuntimeError(what + " did not come up in time")

    def run(self, command):
        test = self.start(command)
        try:
            return test.wait()
        except KeyboardInterrupt:
            return 130

    def stop(self):
        for process in reversed(self.processes):
            self.signal_group(process, signal.SIGTERM)
        deadline = time.monotonic() + 5
        for process in reversed(self.processes):
            try:
                process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                pass
            self.signal_group(process, signal.SIGKILL)
        shutil.rmtree(self.root, ignore_errors=True)

    @staticmethod
    def signal_group(process, number):
        try:
            os.killpg(process.pid, number)
        except (ProcessLookupError, PermissionError):
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--x11", action="store_true", help="an Xvfb display with openbox")
    parser.add_argument("--wayland", action="store_true",
                        help="a headless sway session (as user nobody when run as root)")
    parser.add_argument("--dbus", action="store_true",
                        help="a private D-Bus session bus on which no service is activatable")
    parser.add_argument("--keyring", action="store_true",
                        help="an unlocked gnome-keyring on a private session bus")
    parser.add_argument("--artifacts", help="folder for screenshots and other test output")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no test command given")

    environment = Environment()
    try:
        environment.isolate_home()
        if options.artifacts:
            os.makedirs(options.artifacts, exist_ok=True)
            environment.env["BRIMLARK_TEST_ARTIFACTS"] = os.path.abspath(options.artifacts)
        if options.x11:
            environment.start_display()
        if options.wayland:
            environment.start_wayland()
        if options.dbus or options.keyring:
            environment.start_session_bus(activation=options.keyring)
        if options.keyring:
            environment.start_keyring()
        return environment.run(command)
    except RuntimeError as error:
        print("testenv: " + str(error), file=sys.stderr)
        return 1
    finally:
        environment.stop()


if __name__ == "__main__":
    sys.exit(main())
