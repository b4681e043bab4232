# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader gets from the real program over AT-SPI, and the keys a user presses.

For the tests that run on the session bus and the X server that accessibility.sh started: the
program's tree of objects, the events a screen reader listens to, in the order they came, and real
key presses through xdotool. Every wait is for a state or an event, at most 30 seconds.
"""

import subprocess
import sys
import time
from dataclasses import dataclass

import pyatspi
from gi.repository import GLib

LIMIT = 30


class Checks:
    """Counts the checks that passed and keeps those that failed, to report them all at the end."""

    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failures.append(f"{what}: heard {actual!r}, expected {expected!r}")

    def report(self):
        for failure in self.failures:
            print(failure, file=sys.stderr)
        print(f"{self.passed} passed, {len(self.failures)} failed")
        return 1 if self.failures else 0


def until(what, probe):
    """Polls for something to appear, at most LIMIT seconds."""
    deadline = time.monotonic() + LIMIT
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"timed out waiting for {what}")


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def find(root, role, name=None, description=None):
    for node in walk(root):
        if (node.getRole() == role and (name is None or node.name == name)
                and (description is None or node.description == description)):
            return node
    return None


def child_names(node):
    return [child.name for child in node if child is not None]


def application(pid=None):
    """The program on the accessibility bus; where `pid` is given, the run of it with that id."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Vorbel" and pid in (None, app.get_process_id()):
            return app
    return None


def top_level(app, name):
    """The program's window of that name in the tree, once it is there."""
    return until(f"the window {name!r} in the tree",
                 lambda: next((child for child in app if child is not None
                               and child.name == name), None))


def window(title):
    """The X window of that title, once it is shown."""
    def shown():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                             capture_output=True, text=True).stdout.split()
        return ids[-1] if ids else None
    return until(f"the window {title!r}", shown)


def window_gone(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True).returncode != 0


def xdotool(*arguments):
    """Acts through xdotool, whose --sync waits without end for the focus or the pointer to come:
    at most LIMIT seconds."""
    subprocess.run(["xdotool", *arguments], check=True, timeout=LIMIT)


# There is no window manager: focus the window, then send it keys.
def focus_window(window_id):
    xdotool("windowfocus", "--sync", window_id)


def keys(window_id, *names):
    focus_window(window_id)
    xdotool("key", "--clearmodifiers", *names)


def type_text(window_id, text):
    focus_window(window_id)
    xdotool("type", "--delay", "5", text)


def quit_program(checks, program, main):
    """Quits the program with its own key, and checks that it ends well within the limit."""
    keys(main, "alt+q")
    checks.check("the status the program ended with", program.wait(timeout=LIMIT), 0)


def kill_left(program):
    """Ends the program where a step that failed left it running."""
    if program is not None and program.poll() is None:
        program.kill()
        program.wait()


def gone(node):
    """Whether the object is gone from the program: a screen reader can no longer take an object
    of the same name and place for it."""
    try:
        node.getRole()
        return False
    except GLib.Error:
        return True


@dataclass
class Heard:
    """One event as it came: what it was, its object, and the object's name and role then. The
    role is AT-SPI's number (pyatspi.ROLE_*): the names it goes by change between versions."""
    kind: str
    source: object
    name: str
    role: pyatspi.Role
    detail: int
    data: object


class Events:
    """The events a screen reader presents, in the order the program sent them."""

    KINDS = ("object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-name", "window:activate")

    def __init__(self):
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *self.KINDS)

    def _hear(self, event):
        # An object can be gone by the time its event is read, as a box that has closed.
        try:
            name, role = event.source.name, event.source.getRole()
        except GLib.Error:
            name, role = None, None
        self.heard.append(Heard(event.type, event.source, name, role, event.detail1,
                                event.any_data))

    def _pump(self):
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def mark(self):
        """Where the events from now on begin."""
        self._pump()
        return len(self.heard)

    def since(self, mark):
        self._pump()
        return self.heard[mark:]

    def wait(self, mark, probe):
        """The first event since `mark` that `probe` takes, once it has come; None if none came
        within LIMIT seconds."""
        deadline = time.monotonic() + LIMIT
        while time.monotonic() < deadline:
            found = next((heard for heard in self.since(mark) if probe(heard)), None)
            if found:
                return found
            time.sleep(0.02)
        return None

    def focus_moves(self, mark=0):
        """The objects that took the focus since `mark`, in order."""
        return [heard for heard in self.since(mark)
                if heard.kind == "object:state-changed:focused" and heard.detail == 1]

    def focus(self, mark=0):
        """What has had the focus last since `mark`, as (role, name), or None."""
        moves = [heard for heard in self.since(mark)
                 if heard.kind == "object:state-changed:focused" and heard.detail == 1]
        return (moves[-1].role, moves[-1].name) if moves else None
