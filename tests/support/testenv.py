#!/usr/bin/env python3
"""Runs one test command in an environment of its own.

Every test gets a private HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR, so it never touches
the developer's settings, keyring or desktop. On request it also gets an Xvfb display with openbox
(--x11), a headless sway session (--wayland, with an Xwayland display too: --xwayland), a private
D-Bus session bus (--dbus; nothing on it is started on demand, so there is no Secret Service), and
an unlocked gnome-keyring on that bus (--keyring). --kwin starts KDE's own session parts instead of
sway: a headless KWin (with its global shortcuts service, kglobalaccel, inside), xdg-desktop-portal
with only KDE's backend, and a desktop entry that lets the test command use KWin's fake input and
screenshots. --gnome is a headless GNOME Shell session instead, on a session bus that starts
GNOME's portal backend, its permission store and the rest on demand (and a system bus of its own);
--gnome-extra-portal kde adds KDE's backend as where both are installed. --portal adds PipeWire
and the desktop portal with its wlroots and GTK backends to the sway session, so the Screenshot
portal answers on the session bus (the test then runs with a /tmp of its own); --without-portal
makes sure that none answers. A portal started on demand sees only the backends its session chose
(none without --wayland or --gnome), never others of the machine. Without a bus of its own a test
gets a session bus address that leads nowhere, so no library autolaunches one. --accessibility
adds the AT-SPI accessibility bus, switched on as a screen reader switches it on, so that toolkits
publish their accessibility trees there. --monitors lays the
display out as several monitors (RandR 1.5 monitors of one Xvfb screen, or sway outputs), the
first one primary; the test finds the layout in BRIMLARK_TEST_MONITORS.

Every process of a test carries BRIMLARK_TEST_ROOT (its private folder) in its environment, and
with --run also BRIMLARK_TEST_RUN, so they can be found in /proc even after they daemonized. When
the test ends, all of them are stopped; a watchdog does the same if this script itself is killed
(ctest does that on a timeout). `--run TAG --check-leftovers` lists and stops the processes of a
run that are still alive and fails when there were any.

The interface language is English: LANGUAGE and LC_ALL are left out and LC_MESSAGES is
C.UTF-8, while LANG stays the caller's for what else it sets.
"""

import argparse
import ctypes
import os
import pwd
import re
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
SWAY_CONFIG = """output HEADLESS-1 resolution %s position %d %d background #2e3440 solid_color
xwayland %s
"""
# One monitor of the display, as --monitors gives it: WIDTHxHEIGHT+X+Y.
MONITOR_PATTERN = re.compile(r"^(\d+)x(\d+)\+(\d+)\+(\d+)$")
SINGLE_MONITOR = "1280x800+0+0"
MONITORS_VARIABLE = "BRIMLARK_TEST_MONITORS"
# With Xwayland, sway's first command lets the test's user in (Xwayland admits only sway's own
# user) and tells the test which display it serves.
XWAYLAND_DISPLAY_COMMAND = ("exec sh -c 'xhost +si:localuser:%s >/dev/null && "
                            "echo \"$DISPLAY\" > %s.part && mv %s.part %s'\n")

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


# The GlobalShortcuts backend stand-in behind the real portal frontend; it needs Debian's
# python3-dbus and python3-gi, so it runs on Debian's interpreter.
SHORTCUTS_BACKEND = "org.freedesktop.impl.portal.desktop.brimlarktest"
SHORTCUTS_BACKEND_SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                        "global_shortcuts_backend.py")
DEBIAN_PYTHON = "/usr/bin/python3"
PORTAL_FRONTEND = "/usr/libexec/xdg-desktop-portal"
SYSTEM_PORTALS = "/usr/share/xdg-desktop-portal/portals"
# The portal backends of a sway session; one installed for another desktop (KDE's offers
# GlobalShortcuts) would otherwise be picked for what these lack, and fail when called.
SWAY_PORTALS = ("wlr.portal", "gtk.portal")
# GNOME 43's: its own, and GTK's for the permission dialogs (Access) and what else it lacks.
GNOME_PORTALS = ("gnome.portal", "gtk.portal")
GNOME_MONITOR = "1280x800"
GNOME_DISPLAY = "brimlark-gnome"
GNOME_SHELL_OBJECT = ("--dest", "org.gnome.Shell", "--object-path", "/org/gnome/Shell")

KWIN = "/usr/bin/kwin_wayland"
KWIN_SOCKET = "wayland-kwin"
KDE_PORTAL_BACKEND = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"
KDE_PORTAL_FILE = "/usr/share/xdg-desktop-portal/portals/kde.portal"
FAKE_INPUT_ENTRY = """[Desktop Entry]
Type=Application
Name=Brimlark test input
NoDisplay=true
Exec=%s
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2
"""

RUN_VARIABLE = "BRIMLARK_TEST_RUN"
ROOT_VARIABLE = "BRIMLARK_TEST_ROOT"
PR_SET_PDEATHSIG = 1
CLONE_NEWNS = 0x00020000
MS_REC = 0x4000
MS_PRIVATE = 0x40000
MS_BIND = 0x1000
RAM_FOLDER = "/dev/shm"


def tagged_processes(variable, value):
    """Pids of the processes whose environment holds variable=value, this one excluded."""
    needle = (variable + "=" + value).encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/environ" % entry, "rb") as file:
                if needle in file.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass  # gone, a kernel thread, or not ours to read
    return found


def describe(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as file:
            return file.read().replace(b"\0", b" ").decode(errors="replace").strip()
    except OSError:
        return "?"


def stop_tagged(variable, value, grace=2.0):
    """Ends every process tagged variable=value, politely first."""
    for pid in tagged_processes(variable, value):
        send(pid, signal.SIGTERM)
    deadline = time.monotonic() + grace
    while tagged_processes(variable, value) and time.monotonic() < deadline:
        time.sleep(0.05)
    # A process may fork while it is being killed: sweep until nothing tagged is left.
    for _ in range(100):
        remaining = tagged_processes(variable, value)
        if not remaining:
            break
        for pid in remaining:
            send(pid, signal.SIGKILL)
        time.sleep(0.02)


def send(pid, number):
    try:
        os.kill(pid, number)
    except (ProcessLookupError, PermissionError):
        pass


def die_with_parent():
    # Runs in the child between fork and exec.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)


def use_private_tmp(needed_paths):
    """Gives this process and all it starts a /tmp of their own, in a mount namespace.

    The wlroots portal backend has grim write every screenshot to /tmp/out.png: without this,
    portal tests running at the same time would read and delete each other's pictures. The
    mount goes away with the last process of the test. What of the shared /tmp holds
    `needed_paths` (a checkout or build tree there, say) stay reachable at their place.
    """
    libc = ctypes.CDLL(None, use_errno=True)
    names = {os.path.relpath(os.path.realpath(path), "/tmp").split(os.sep)[0]
             for path in needed_paths
             if os.path.isabs(path) and os.path.realpath(path).startswith("/tmp/")}
    # Name to whether it is a folder, read before the shared /tmp is covered.
    shared = {name: os.path.isdir(os.path.join("/tmp", name)) for name in names
              if os.path.lexists(os.path.join("/tmp", name))}

    def fail(what):
        raise RuntimeError("no private /tmp for the portal (%s): %s"
                           % (what, os.strerror(ctypes.get_errno())))

    if libc.unshare(CLONE_NEWNS) != 0:
        fail("unshare")
    if libc.mount(b"none", b"/", None, MS_REC | MS_PRIVATE, None) != 0:
        fail("mount --make-rprivate /")
    # Opened within the new namespace: a bind mount takes its source from there only.
    shared_tmp = os.open("/tmp", os.O_PATH | os.O_DIRECTORY)
    if libc.mount(b"tmpfs", b"/tmp", b"tmpfs", 0, b"mode=1777") != 0:
        fail("mount tmpfs /tmp")
    for name, is_folder in sorted(shared.items()):
        target = os.path.join("/tmp", name)
        if is_folder:
            os.makedirs(target, exist_ok=True)
        else:
            open(target, "w").close()
        source = "/proc/self/fd/%d/%s" % (shared_tmp, name)
        if libc.mount(source.encode(), target.encode(), None, MS_BIND | MS_REC, None) != 0:
            fail("bind " + target)
    os.close(shared_tmp)


def start_watchdog(root, folders):
    """Forks a detached process that cleans up after this one if it dies without doing so.

    The watchdog waits for the end of a pipe whose other end only this process holds, so it wakes
    when this process exits in any way, SIGKILL included. It leaves this process's session and
    process tree, so whoever kills this process's tree does not take the watchdog along.
    """
    read_end, write_end = os.pipe()
    middle = os.fork()
    if middle:
        os.close(read_end)
        os.waitpid(middle, 0)
        return write_end
    try:
        os.setsid()
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            signal.signal(number, signal.SIG_IGN)
        if os.fork():
            os._exit(0)
        os.close(write_end)
        devnull = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(devnull, fd)
        while os.read(read_end, 1):
            pass
        stop_tagged(ROOT_VARIABLE, root, grace=0.5)
        for folder in folders:
            shutil.rmtree(folder, ignore_errors=True)
    finally:
        os._exit(0)


def parse_monitors(spec):
    """[(width, height, x, y)] of a --monitors value; the first one is the primary monitor."""
    monitors = []
    for part in spec.split(","):
        match = MONITOR_PATTERN.match(part.strip())
        if not match:
            raise ValueError("not WIDTHxHEIGHT+X+Y: " + part)
        monitors.append(tuple(int(number) for number in match.groups()))
    return monitors


def millimetres(pixels):
    # At 96 dots per inch, where Qt's fonts have the size they have on a single test monitor.
    return round(pixels * 25.4 / 96)


class Environment:
    def __init__(self, run_tag=None, monitors=SINGLE_MONITOR):
        self.monitors = parse_monitors(monitors)
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="brimlark-test-")
        # Temporary files go to a RAM disk where there is one, so tests and fuzz targets that
        # write and sync a file for every case stay fast.
        self.scratch = tempfile.mkdtemp(
            prefix="brimlark-test-tmp-", dir=RAM_FOLDER if os.path.isdir(RAM_FOLDER) else self.root)
        self.watchdog = start_watchdog(self.root, (self.root, self.scratch))
        self.env = dict(os.environ)
        self.env[ROOT_VARIABLE] = self.root
        if run_tag:
            self.env[RUN_VARIABLE] = run_tag
        self.env[MONITORS_VARIABLE] = monitors
        # Tests compare the English texts: a developer's own language does not reach the
        # program's interface. A test of another language sets it for the program it starts.
        for variable in ("LANGUAGE", "LC_ALL"):
            self.env.pop(variable, None)
        self.env["LC_MESSAGES"] = "C.UTF-8"

    def start(self, argv, env=None, **kwargs):
        process = subprocess.Popen(argv, env=env or self.env, start_new_session=True,
                                   preexec_fn=die_with_parent, **kwargs)
        self.processes.append(process)
        return process

    def isolate_home(self):
        for name in ("home", "config", "data", "cache"):
            os.makedirs(os.path.join(self.root, name), mode=0o700)
        # A session's runtime folder (/run/user/UID) is a RAM disk. Ours is in the scratch
        # folder, on a RAM disk where the machine has one, so that the lock and the sockets kept
        # there cost what they cost a user.
        runtime = os.path.join(self.scratch, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        self.env.update(
            HOME=os.path.join(self.root, "home"),
            XDG_CONFIG_HOME=os.path.join(self.root, "config"),
            XDG_DATA_HOME=os.path.join(self.root, "data"),
            XDG_CACHE_HOME=os.path.join(self.root, "cache"),
            XDG_RUNTIME_DIR=runtime,
            TMPDIR=self.scratch,
            QT_QPA_PLATFORM="offscreen",
            # Unset, libdbus and GDBus would autolaunch a session bus on the display, which
            # daemonizes and outlives the test; this address fails at once instead.
            DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.root, "no-session-bus"),
        )
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP",
                     "SWAYSOCK", "GNOME_KEYRING_CONTROL", "SSH_AUTH_SOCK", "XAUTHORITY"):
            self.env.pop(name, None)

    def start_display(self):
        read_end, write_end = os.pipe()
        width = max(x + w for w, _, x, _ in self.monitors)
        height = max(y + h for _, h, _, y in self.monitors)
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    "%dx%dx24" % (width, height), "-nolisten", "tcp", "-noreset"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.env["QT_QPA_PLATFORM"] = "xcb"
        if len(self.monitors) > 1:
            self.split_display()
        self.start(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
        self.wait_for(lambda: self.quiet(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                         expect=b"window id"), "openbox")

    def split_display(self):
        """Xvfb's one output covers its whole screen: the first monitor takes it over (a monitor
        of its own would leave the output's), the others are monitors without an output. Qt,
        openbox and GTK see them all before they start."""
        for index, (w, h, x, y) in enumerate(self.monitors):
            name = ("*" if index == 0 else "") + "monitor-%d" % (index + 1)
            geometry = "%d/%dx%d/%d+%d+%d" % (w, millimetres(w), h, millimetres(h), x, y)
            self.check(["xrandr", "--setmonitor", name, geometry,
                        "screen" if index == 0 else "none"])

    def add_outputs(self):
        """The first output is sway's own; the others are made here, each placed as asked."""
        for index, (w, h, x, y) in enumerate(self.monitors[1:], start=2):
            self.check(["swaymsg", "create_output"])
            self.check(["swaymsg", "output HEADLESS-%d resolution %dx%d position %d %d "
                        "background #3b4252 solid_color" % (index, w, h, x, y)])

    def check(self, argv):
        result = subprocess.run(argv, env=self.env, capture_output=True, timeout=10)
        if result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(argv), result.stderr.decode().strip()))

    def start_wayland(self, xwayland=False):
        """A headless sway as an unprivileged user (sway refuses to run as root); with
        `xwayland` it also serves an X display, started at once, whose DISPLAY the test gets
        (the session stays a Wayland one)."""
        # sway's user must pass through our folder to its own ones (but cannot list it).
        os.chmod(self.root, 0o711)
        home = os.path.join(self.root, "sway-home")
        runtime = os.path.join(self.root, "sway-runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700)
            os.chown(folder, SWAY_UID, SWAY_GID)
        config = os.path.join(self.root, "sway.conf")
        display_file = os.path.join(home, "xwayland-display")
        with open(config, "w") as file:
            w, h, x, y = self.monitors[0]
            file.write(SWAY_CONFIG % ("%dx%d" % (w, h), x, y, "force" if xwayland else "disable"))
            if xwayland:
                user = pwd.getpwuid(os.geteuid()).pw_name
                file.write(XWAYLAND_DISPLAY_COMMAND % (user, *(display_file,) * 3))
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
        # sway draws the window frames; Qt's own frames would have it load Mesa's EGL driver
        # just to ask about them, which leaks at its start and is unloaded at exit, where a
        # sanitized run can neither name nor suppress it.
        self.env.update(WAYLAND_DISPLAY=socket, SWAYSOCK=os.path.join(runtime, ipc),
                        XDG_SESSION_TYPE="wayland", XDG_CURRENT_DESKTOP="sway",
                        QT_QPA_PLATFORM="wayland", QT_WAYLAND_DISABLE_WINDOWDECORATION="1")
        # Also for a portal frontend that the session bus starts on demand.
        self.use_portals("sway-portals", SWAY_PORTALS)
        self.wait_for(lambda: self.quiet(["wl-paste", "--list-types"], expect=b"",
                                         accept_failure=True), "sway")
        self.add_outputs()
        if xwayland:
            self.wait_for(lambda: os.path.exists(display_file), "Xwayland")
            with open(display_file) as file:
                self.env["DISPLAY"] = file.read().strip()
            # The test's own Qt programs run on X11 unless they ask for Wayland.
            self.env["QT_QPA_PLATFORM"] = "xcb"

    def start_portal(self):
        """PipeWire and xdg-desktop-portal with the wlroots and GTK backends, on the session bus.

        The frontend (since 1.15) offers Screenshot only beside an Access backend, which the wlroots
        one lacks: sway users get it from the GTK backend, and so does this session.
        """
        # Newer portal frontends pick the backends from this file; 1.16 reads each backend's
        # UseIn list (the wlroots one names sway) and falls back to any other for the rest.
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "xdg-desktop-portal")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "sway-portals.conf"), "w") as file:
            file.write("[preferred]\ndefault=wlr;gtk\n")
        log = open(os.path.join(self.root, "portal.log"), "wb")
        self.start(["pipewire"], stdout=log, stderr=log)
        self.wait_for(lambda: os.path.exists(
            os.path.join(self.env["XDG_RUNTIME_DIR"], "pipewire-0")), "pipewire")
        self.start(["/usr/libexec/xdg-desktop-portal-wlr"], stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.wlr"),
                      "xdg-desktop-portal-wlr")
        self.start(["/usr/libexec/xdg-desktop-portal-gtk"],
                   env=dict(self.env, GDK_BACKEND="wayland", NO_AT_BRIDGE="1"),
                   stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.gtk"),
                      "xdg-desktop-portal-gtk")
        self.start([PORTAL_FRONTEND], stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.portal.Desktop"),
                      "xdg-desktop-portal")

    def has_bus_name(self, name):
        return self.quiet(["dbus-send", "--session", "--print-reply",
                           "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                          expect=b"boolean true")

    def use_portals(self, folder, backends):
        """The desktop portal of this test, wherever it starts, sees only `backends` (names of
        the machine's .portal files): never one that another desktop installed."""
        portals = os.path.join(self.root, folder)
        os.makedirs(portals)
        for backend in backends:
            os.symlink(os.path.join(SYSTEM_PORTALS, backend), os.path.join(portals, backend))
        self.env["XDG_DESKTOP_PORTAL_DIR"] = portals

    def prepare_gnome(self, extra_portals):
        """What a GNOME session's bus has to pass on to what it starts on demand (the portal,
        its backends, the permission store): so it is set before that bus starts."""
        self.use_portals("gnome-portals",
                         GNOME_PORTALS + tuple(name + ".portal" for name in extra_portals))
        # gnome-shell asks logind on the system bus for the session: on a bus of the test's
        # own it finds none, as on any machine without a desktop session, and goes on.
        path = os.path.join(self.root, "system-bus.conf")
        with open(path, "w") as file:
            file.write(BARE_BUS_CONFIG.replace("<type>session</type>", "<type>system</type>")
                       % self.root)
        process = self.start(["dbus-daemon", "--config-file=" + path, "--nofork",
                              "--print-address=1"], stdout=subprocess.PIPE)
        address = process.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the system bus did not start")
        self.env.update(DBUS_SYSTEM_BUS_ADDRESS=address, XDG_CURRENT_DESKTOP="GNOME",
                        XDG_SESSION_DESKTOP="gnome", XDG_SESSION_TYPE="wayland",
                        WAYLAND_DISPLAY=GNOME_DISPLAY, QT_QPA_PLATFORM="wayland",
                        QT_WAYLAND_DISABLE_WINDOWDECORATION="1", NO_AT_BRIDGE="1")

    def start_gnome(self):
        """GNOME Shell 43 as a headless Wayland compositor with one virtual monitor, on the
        session bus, where it starts GNOME's portal backend and permission store on demand. It
        comes up in its overview, as after a login; the session leaves it, as a user does
        before working in a window."""
        # No animations: the overview and the dialogs come and go at once. No hot corner: a
        # test's pointer starts its moves from the top-left corner.
        for key in ("enable-animations", "enable-hot-corners"):
            if not self.quiet(["gsettings", "set", "org.gnome.desktop.interface", key, "false"],
                              expect=b""):
                raise RuntimeError("gsettings could not set GNOME's " + key)
        # GNOME Shell tells a user once that the screen cannot lock without GDM; this user knows.
        shell_data = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell")
        os.makedirs(shell_data, exist_ok=True)
        open(os.path.join(shell_data, "lock-warning-shown"), "w").close()
        log = open(os.path.join(self.root, "gnome-shell.log"), "wb")
        env = dict(self.env)
        env.pop("WAYLAND_DISPLAY")
        self.start(["gnome-shell", "--headless", "--wayland", "--no-x11", "--sm-disable",
                    "--virtual-monitor", GNOME_MONITOR, "--wayland-display", GNOME_DISPLAY],
                   env=env, stdout=log, stderr=log)
        self.wait_for(lambda: self.gnome_overview() == b"true", "gnome-shell's overview", 30)
        self.quiet(["gdbus", "call", "--session", *GNOME_SHELL_OBJECT,
                    "--method", "org.freedesktop.DBus.Properties.Set",
                    "org.gnome.Shell", "OverviewActive", "<false>"], expect=b"")
        self.wait_for(lambda: self.gnome_overview() == b"false", "the end of the overview")

    def gnome_overview(self):
        result = subprocess.run(["gdbus", "call", "--session", *GNOME_SHELL_OBJECT, "--method",
                                 "org.freedesktop.DBus.Properties.Get", "org.gnome.Shell",
                                 "OverviewActive"], env=self.env, capture_output=True, timeout=10)
        return result.stdout.strip().strip(b"(<>,)") if result.returncode == 0 else None

    def start_session_bus(self, activation=True):
        # A portal that the bus starts on demand takes its backends from here: a session that
        # picked none has none, whatever the machine has installed.
        if "XDG_DESKTOP_PORTAL_DIR" not in self.env:
            self.use_portals("no-portals", ())
        config = ["--session"]
        if not activation:
            # Nothing on the bus can be started on demand: without this, the first call to the
            # Secret Service would start the machine's gnome-keyring.
            path = os.path.join(self.root, "session-bus.conf")
            with open(path, "w") as file:
                file.write(BARE_BUS_CONFIG % self.env["XDG_RUNTIME_DIR"])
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
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.secrets"), "gnome-keyring")

    def start_accessibility(self):
        """The AT-SPI bus launcher on the session bus, with the flag a screen reader sets.

        The launcher starts the accessibility bus, and that bus the registry when asked for it.
        """
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.wait_for(lambda: self.has_bus_name("org.a11y.Bus"), "at-spi-bus-launcher")
        if not self.quiet(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                           "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                           "string:org.a11y.Status", "string:ScreenReaderEnabled",
                           "variant:boolean:true"], expect=b""):
            raise RuntimeError("the accessibility bus cannot be switched on")
        # Qt turns its bridge on only for a running screen reader unless told otherwise.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def start_shortcuts_portal(self):
        """The real xdg-desktop-portal, its GlobalShortcuts served by our backend stand-in."""
        portals = os.path.join(self.root, "shortcuts-portals")
        os.makedirs(portals)
        desktop = self.env.get("XDG_CURRENT_DESKTOP", "brimlark-test")
        self.env["XDG_CURRENT_DESKTOP"] = desktop
        with open(os.path.join(portals, "brimlark-test.portal"), "w") as file:
            file.write("[portal]\nDBusName=%s\nInterfaces=org.freedesktop.impl.portal."
                       "GlobalShortcuts;\nUseIn=%s\n" % (SHORTCUTS_BACKEND, desktop))
        log = open(os.path.join(self.root, "shortcuts-portal.log"), "wb")
        backend = self.start([DEBIAN_PYTHON, SHORTCUTS_BACKEND_SCRIPT, SHORTCUTS_BACKEND],
                             stdout=subprocess.PIPE, stderr=log)
        if backend.stdout.readline().strip() != b"ready":
            raise RuntimeError("the GlobalShortcuts backend stand-in did not start")
        # Tests that restart the portal start it the same way.
        self.env.update(XDG_DESKTOP_PORTAL_DIR=portals, BRIMLARK_TEST_PORTAL=PORTAL_FRONTEND)
        self.start([PORTAL_FRONTEND, "--replace"], stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.portal.Desktop"),
                      "xdg-desktop-portal")

    def start_kwin(self, command):
        """A headless KWin with xdg-desktop-portal and KDE's backend: a Plasma session's parts.

        KWin serves org.kde.kglobalaccel itself, so a shortcut the portal registers is one that
        KWin's own input handling fires. KWin offers its restricted fake-input protocol and its
        screenshots only to a program whose desktop entry names them: `command`'s executable
        gets one.
        """
        self.env.update(XDG_CURRENT_DESKTOP="KDE", XDG_SESSION_TYPE="wayland")
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        with open(os.path.join(applications, "brimlark-test-input.desktop"), "w") as file:
            file.write(FAKE_INPUT_ENTRY % os.path.realpath(shutil.which(command[0]) or command[0]))
        log = open(os.path.join(self.root, "kwin.log"), "wb")
        # KWin looks the entry up in KService's cache: build it before KWin starts.
        if self.start(["kbuildsycoca5", "--noincremental"], stdout=log, stderr=log).wait():
            raise RuntimeError("kbuildsycoca5 failed")
        # The installed binary carries a file capability (a higher file limit) that a container's
        # bounding set may lack, and then does not start at all; a copy carries none.
        kwin = os.path.join(self.root, "kwin_wayland")
        shutil.copy(KWIN, kwin)
        env = dict(self.env)
        env.pop("QT_QPA_PLATFORM")  # KWin brings its own
        self.start([kwin, "--virtual", "--no-lockscreen", "--width", "1280", "--height", "800",
                    "--socket", KWIN_SOCKET], env=env, stdout=log, stderr=log)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], KWIN_SOCKET)
        self.wait_for(lambda: os.path.exists(socket), "kwin_wayland")
        self.wait_for(lambda: self.has_bus_name("org.kde.kglobalaccel"), "KWin's kglobalaccel")
        self.env.update(WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland",
                        QT_WAYLAND_DISABLE_WINDOWDECORATION="1")

        # Only KDE's backend, whatever else the machine has installed.
        portals = os.path.join(self.root, "kde-portals")
        os.makedirs(portals)
        shutil.copy(KDE_PORTAL_FILE, portals)
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "xdg-desktop-portal")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "kde-portals.conf"), "w") as file:
            file.write("[preferred]\ndefault=kde\n")
        self.env.update(XDG_DESKTOP_PORTAL_DIR=portals)
        log = open(os.path.join(self.root, "kde-portal.log"), "wb")
        self.start([KDE_PORTAL_BACKEND], stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.impl.portal.desktop.kde"),
                      "xdg-desktop-portal-kde")
        self.start([PORTAL_FRONTEND], stdout=log, stderr=log)
        self.wait_for(lambda: self.has_bus_name("org.freedesktop.portal.Desktop"),
                      "xdg-desktop-portal")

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
        return self.start(command).wait()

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
        # Whatever left the process groups above, such as a daemonized bus.
        stop_tagged(ROOT_VARIABLE, self.root)
        shutil.rmtree(self.root, ignore_errors=True)
        shutil.rmtree(self.scratch, ignore_errors=True)
        os.close(self.watchdog)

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
    parser.add_argument("--xwayland", action="store_true",
                        help="with --wayland: sway's Xwayland display as DISPLAY too, where Qt "
                             "programs run (QT_QPA_PLATFORM=xcb)")
    parser.add_argument("--dbus", action="store_true",
                        help="a private D-Bus session bus on which no service is activatable")
    parser.add_argument("--keyring", action="store_true",
                        help="an unlocked gnome-keyring on a private session bus")
    parser.add_argument("--accessibility", action="store_true",
                        help="the AT-SPI accessibility bus on the session bus, switched on")
    parser.add_argument("--portal", action="store_true",
                        help="with --wayland: PipeWire and the desktop portal (wlroots backend), "
                             "in a /tmp of the test's own (needs root)")
    parser.add_argument("--without-portal", action="store_true",
                        help="nothing on the session bus is started on demand, so no desktop "
                             "portal answers (a --keyring is started all the same)")
    parser.add_argument("--shortcuts-portal", action="store_true",
                        help="xdg-desktop-portal with a GlobalShortcuts backend stand-in "
                             "on the private session bus")
    parser.add_argument("--kwin", action="store_true",
                        help="a headless KWin with xdg-desktop-portal and KDE's backend on a "
                             "private session bus; KWin's fake input and screenshots for the "
                             "test command")
    parser.add_argument("--monitors", default=SINGLE_MONITOR,
                        help="with --x11 or --wayland: the monitors' layout, the primary first, "
                             "as WIDTHxHEIGHT+X+Y,... (default %s)" % SINGLE_MONITOR)
    parser.add_argument("--gnome", action="store_true",
                        help="a headless GNOME Shell session with GNOME's portal backend on a "
                             "private session bus that starts services on demand")
    parser.add_argument("--gnome-extra-portal", action="append", default=[], metavar="NAME",
                        help="with --gnome: also the machine's backend NAME (e.g. kde), as "
                             "where another desktop's portal is installed beside GNOME's")
    parser.add_argument("--artifacts", help="folder for screenshots and other test output")
    parser.add_argument("--run", help="a tag that marks every process of one test run")
    parser.add_argument("--check-leftovers", action="store_true",
                        help="stop the processes of the --run still alive; fail if there were any")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    if options.check_leftovers:
        if not options.run:
            parser.error("--check-leftovers needs --run")
        return check_leftovers(options.run)
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no test command given")
    if options.portal and not (options.wayland and (options.dbus or options.keyring)):
        parser.error("--portal needs --wayland and a session bus (--dbus or --keyring)")
    if options.accessibility and not (options.dbus or options.keyring):
        parser.error("--accessibility needs a session bus (--dbus or --keyring)")
    if options.xwayland and not options.wayland:
        parser.error("--xwayland needs --wayland")
    if options.kwin and (options.wayland or options.portal or options.shortcuts_portal):
        parser.error("--kwin is a session of its own: no --wayland, --portal or --shortcuts-portal")
    if options.portal and options.without_portal:
        parser.error("--portal and --without-portal exclude each other")
    if options.gnome and (options.wayland or options.x11 or options.without_portal):
        parser.error("--gnome is a session of its own: no --wayland, --x11 or --without-portal")
    if options.gnome_extra_portal and not options.gnome:
        parser.error("--gnome-extra-portal needs --gnome")

    # A terminated helper still cleans up; ctest sends SIGKILL only after a timeout.
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(number, terminate)
    if options.portal:
        try:
            use_private_tmp([os.getcwd(), os.path.abspath(__file__), options.run or "",
                             options.artifacts or "", *options.command])
        except RuntimeError as error:
            print("testenv: " + str(error), file=sys.stderr)
            return 1
    try:
        parse_monitors(options.monitors)
    except ValueError as error:
        parser.error("--monitors: %s" % error)
    environment = Environment(options.run, options.monitors)
    try:
        environment.isolate_home()
        if options.artifacts:
            os.makedirs(options.artifacts, exist_ok=True)
            environment.env["BRIMLARK_TEST_ARTIFACTS"] = os.path.abspath(options.artifacts)
        if options.x11:
            environment.start_display()
        if options.wayland:
            environment.start_wayland(xwayland=options.xwayland)
        if options.gnome:
            environment.prepare_gnome(options.gnome_extra_portal)
        if (options.dbus or options.keyring or options.shortcuts_portal or options.kwin
                or options.gnome or options.accessibility):
            environment.start_session_bus(
                activation=(options.keyring or options.gnome) and not options.without_portal
                and not options.kwin)
        if options.keyring:
            environment.start_keyring()
        if options.gnome:
            environment.start_gnome()
        if options.accessibility:
            environment.start_accessibility()
        if options.portal:
            environment.start_portal()
        if options.shortcuts_portal:
            environment.start_shortcuts_portal()
        if options.kwin:
            environment.start_kwin(command)
        return environment.run(command)
    except RuntimeError as error:
        print("testenv: " + str(error), file=sys.stderr)
        return 1
    except Terminated as stop:
        print("testenv: stopped by signal %d" % stop.number, file=sys.stderr)
        return 128 + stop.number
    finally:
        environment.stop()


class Terminated(Exception):
    def __init__(self, number):
        super().__init__(number)
        self.number = number


def terminate(number, _frame):
    for other in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(other, signal.SIG_IGN)  # let the cleanup finish
    raise Terminated(number)


def check_leftovers(run_tag, grace=10.0):
    # Helpers of tests that ended a moment ago may still be stopping their processes.
    deadline = time.monotonic() + grace
    while tagged_processes(RUN_VARIABLE, run_tag) and time.monotonic() < deadline:
        time.sleep(0.2)
    leftovers = {pid: describe(pid) for pid in tagged_processes(RUN_VARIABLE, run_tag)}
    if not leftovers:
        print("testenv: no process of the run is left")
        return 0
    print("testenv: %d processes of the run outlived their test:" % len(leftovers))
    for pid, command in sorted(leftovers.items()):
        print("  %d %s" % (pid, command))
    stop_tagged(RUN_VARIABLE, run_tag)
    return 1


if __name__ == "__main__":
    sys.exit(main())
