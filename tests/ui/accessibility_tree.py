# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what a screen reader hears from the real program, through the AT-SPI tree.

Runs on the session bus and the X server that accessibility.sh started: starts the program, loads
a save through the file requester with real key presses, opens the attribute editor and checks
the names, descriptions and roles a screen reader gets on the way.
Usage: accessibility_tree.py PATH_TO_VORBEL PATH_TO_SAVE
"""

import subprocess
import sys
import time

import pyatspi

vorbel, save = sys.argv[1:3]
passed = 0
failures = []


def check(what, actual, expected):
    global passed
    if actual == expected:
        passed += 1
    else:
        failures.append(f"{what}: heard {actual!r}, expected {expected!r}")


def until(what, probe):
    """Polls for something to appear, at most 30 seconds."""
    deadline = time.monotonic() + 30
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


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Vorbel":
            return app
    return None


def window(title):
    def shown():
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                             capture_output=True, text=True).stdout.split()
        return ids[-1] if ids else None
    return until(f"the window {title!r}", shown)


def window_gone(title):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True).returncode != 0


# There is no window manager: focus the window, then send it keys.
def keys(window_id, *names):
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id, "key", "--clearmodifiers",
                    *names], check=True)


def type_text(window_id, text):
    subprocess.run(["xdotool", "windowfocus", "--sync", window_id, "type", "--delay", "5", text],
                   check=True)


def label_names(frame):
    """What the three labels say, by what they are."""
    names = {}
    for description in ("Loaded file", "Character name", "Character location"):
        label = find(frame, pyatspi.ROLE_LABEL, description=description)
        names[description] = label.name if label else None
    return names


program = subprocess.Popen([vorbel])
try:
    app = until("Vorbel on the accessibility bus", application)
    frame = until("the main window in the tree",
                  lambda: find(app, pyatspi.ROLE_FRAME, name="Vorbel v1.09"))
    check("the three labels before a load", label_names(frame),
          {"Loaded file": "No Current File", "Character name": "N/A",
           "Character location": "N/A"})

    main = window("Vorbel v1.09")
    keys(main, "alt+o")
    requester = window("Open File")
    dialog = until("the file requester in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Open File"), None))
    drives = until("the drive list in the tree",
                   lambda: find(dialog, pyatspi.ROLE_COMBO_BOX))
    check("the drive list's name", drives.name, "Drives")
    type_text(requester, save)
    keys(requester, "alt+l")
    until("the requester to close", lambda: window_gone("Open File"))
    loaded = {"Loaded file": save, "Character name": "Ada", "Character location": "N/A"}
    until("the labels to follow the load", lambda: label_names(frame) == loaded)
    check("the three labels after the load", label_names(frame), loaded)

    modify = find(frame, pyatspi.ROLE_PUSH_BUTTON, name="Modify Attributes")
    check("the button's description", modify.description, "Change the Stats of your Character")
    modify.queryAction().doAction(0)
    keys(window("Vorbel"), "Return")
    editor = until("the attribute editor in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Attribute Mods" and child.getRoleName()
                                 in ("dialog", "frame")), None))
    check("the attribute editor's role", editor.getRoleName(), "dialog")
    stats = find(editor, pyatspi.ROLE_LABEL, description="Attributes")
    check("the attributes as heard", stats.name.split("\r\n")[1:3], [" ST =  5", " PE =  6"])

    keys(main, "alt+q")
    check("the status the program ended with", program.wait(timeout=30), 0)
finally:
    if program.poll() is None:
        program.kill()
        program.wait()

for failure in failures:
    print(failure, file=sys.stderr)
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
