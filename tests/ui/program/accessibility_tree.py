# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what a screen reader hears from the real program, through the AT-SPI tree.

Runs on the session bus and the X server that accessibility.sh started: starts the program, loads
a save through the file requester with real key presses, opens the attribute editor and checks
the names, descriptions and roles a screen reader gets on the way. Every window is walked through
as a screen reader would, and the program must not have complained about any of it.
Usage: accessibility_tree.py PATH_TO_VORBEL PATH_TO_SAVE (in the home directory)
"""

import os
import subprocess
import sys
import tempfile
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


def read_all(window):
    """Reads what a screen reader reads of every object in the window."""
    for node in walk(window):
        node.name, node.description, node.getRoleName(), node.getState()
        if "Table" in pyatspi.listInterfaces(node):
            table = node.queryTable()
            table.nRows, table.nColumns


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


def click_below_entries(view):
    """Clicks the view's empty space below its entries, which gives it the focus."""
    box = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2),
                    str(box.y + box.height - 4), "click", "1"], check=True)


def label_names(frame):
    """What the three labels say, by what they are."""
    names = {}
    for description in ("Loaded file", "Character name", "Character location"):
        label = find(frame, pyatspi.ROLE_LABEL, description=description)
        names[description] = label.name if label else None
    return names


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def child_names(node):
    return [child.name for child in node if child is not None]


said = tempfile.TemporaryFile(mode="w+")
program = subprocess.Popen([vorbel], stderr=said)
try:
    app = until("Vorbel on the accessibility bus", application)
    frame = until("the main window in the tree",
                  lambda: find(app, pyatspi.ROLE_FRAME, name="Vorbel v1.09"))
    check("the three labels before a load", label_names(frame),
          {"Loaded file": "No Current File", "Character name": "N/A",
           "Character location": "N/A"})

    read_all(frame)

    main = window("Vorbel v1.09")
    keys(main, "alt+o")
    requester = window("Open File")
    dialog = until("the file requester in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Open File"), None))
    # As Qt's combo boxes say it on Linux: the drive chosen as the name, what the list is for as
    # the description, the drives as the items of the list it opens.
    drives = until("the drive list in the tree",
                   lambda: find(dialog, pyatspi.ROLE_COMBO_BOX))
    home = os.environ["HOME"]
    check("the drive chosen", drives.name, home)
    check("what the drive list is", drives.description, "Drives")
    drive_items = [child_names(child) for child in drives]
    check("the drives", [items[:2] for items in drive_items], [[home, "/"]])
    check("what the drive list does", [name for name in action_names(drives)
                                       if name in ("Press", "ShowMenu")], ["ShowMenu", "Press"])
    # The file list shows names only, and a screen reader hears names only.
    files = until("the file list's save.dat",
                  lambda: (lambda found: found if found and found.childCount else None)(
                      find(dialog, pyatspi.ROLE_LIST, name="Files")))
    check("the file list's columns", files.queryTable().nColumns, 1)
    check("the files", child_names(files), ["save.dat"])
    read_all(dialog)
    # Again in a directory without a save, the only entry whose name begins with "e", so one key
    # finds it.
    click_below_entries(find(dialog, pyatspi.ROLE_TREE, name="Directories"))
    keys(requester, "e", "Return")
    directory = find(dialog, pyatspi.ROLE_TEXT, name="Directory").queryText()
    until("the directory without a save",
          lambda: directory.getText(0, -1) == os.path.join(home, "empty"))
    check("the files there", child_names(files), [])
    read_all(dialog)
    find(dialog, pyatspi.ROLE_TEXT, name="File Name").queryComponent().grabFocus()
    type_text(requester, save)
    keys(requester, "alt+l")
    until("the requester to close", lambda: window_gone("Open File"))
    loaded = {"Loaded file": save, "Character name": "Ada", "Character location": "N/A"}
    until("the labels to follow the load", lambda: label_names(frame) == loaded)
    check("the three labels after the load", label_names(frame), loaded)

    modify = find(frame, pyatspi.ROLE_PUSH_BUTTON, name="Modify Attributes")
    check("the button's description", modify.description, "Change the Stats of your Character")
    modify.queryAction().doAction(0)
    notice = window("Vorbel")
    read_all(until("the busy notice in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Vorbel"), None)))
    keys(notice, "Return")
    editor = until("the attribute editor in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Attribute Mods" and child.getRoleName()
                                 in ("dialog", "frame")), None))
    check("the attribute editor's role", editor.getRoleName(), "dialog")
    stats = find(editor, pyatspi.ROLE_LABEL, description="Attributes")
    check("the attributes as heard", stats.name.split("\r\n")[1:3], [" ST =  5", " PE =  6"])
    read_all(editor)

    keys(main, "alt+q")
    check("the status the program ended with", program.wait(timeout=30), 0)
finally:
    if program.poll() is None:
        program.kill()
        program.wait()

said.seek(0)
complaints = [line for line in said.read().splitlines() if "accessib" in line.lower()]
check("what the program complained of on the way", complaints, [])

for failure in failures:
    print(failure, file=sys.stderr)
print(f"{passed} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
