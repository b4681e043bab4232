# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what a screen reader hears from the real program, through the AT-SPI tree.

Runs on the session bus and the X server that accessibility.sh started: starts the program, loads
a save through the file requester with real key presses, opens the attribute editor and checks
the names, descriptions and roles a screen reader gets on the way. Every window is walked through
as a screen reader would, and the program must not have complained about any of it.
Usage: accessibility_tree.py PATH_TO_VORBEL HOME (the home directory, holding save.dat)
"""

import os
import subprocess
import sys
import tempfile

import pyatspi

from screen_reader import (Checks, application, child_names, find, keys, kill_left, quit_program,
                           top_level, type_text, until, walk, window, window_gone, xdotool)

vorbel, home = sys.argv[1:3]
save = os.path.join(home, "save.dat")
checks = Checks()
check = checks.check


def read_all(window):
    """Reads what a screen reader reads of every object in the window."""
    for node in walk(window):
        node.name, node.description, node.getRoleName(), node.getState()
        if "Table" in pyatspi.listInterfaces(node):
            table = node.queryTable()
            table.nRows, table.nColumns


def click_below_entries(view):
    """Clicks the view's empty space below its entries, which gives it the focus."""
    box = view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", str(box.x + box.width // 2), str(box.y + box.height - 4), "click", "1")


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
    dialog = top_level(app, "Open File")
    # As Qt's combo boxes say it on Linux: the drive chosen as the name, what the list is for as
    # the description, the drives as the items of the list it opens.
    drives = until("the drive list in the tree",
                   lambda: find(dialog, pyatspi.ROLE_COMBO_BOX))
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
    tree = find(dialog, pyatspi.ROLE_TREE, name="Directories")
    # The list reads a directory on a thread of its own: the key finds the entry only once it is
    # there, and reaches the list only once the click has given it the focus.
    until("the directory without a save in the list",
          lambda: find(tree, pyatspi.ROLE_TABLE_CELL, name="empty"))
    click_below_entries(tree)
    until("the directory list to take the focus",
          lambda: tree.getState().contains(pyatspi.STATE_FOCUSED))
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
    read_all(top_level(app, "Vorbel"))
    keys(notice, "Return")
    editor = until("the attribute editor in the tree",
                   lambda: next((child for child in app if child is not None
                                 and child.name == "Attribute Mods" and child.getRole()
                                 in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME)), None))
    check("the attribute editor's role", editor.getRole(), pyatspi.ROLE_DIALOG)
    stats = find(editor, pyatspi.ROLE_LABEL, description="Attributes")
    check("the attributes as heard", stats.name.split("\r\n")[1:3], [" ST =  5", " PE =  6"])
    read_all(editor)

    quit_program(checks, program, main)
finally:
    kill_left(program)

said.seek(0)
complaints = [line for line in said.read().splitlines() if "accessib" in line.lower()]
check("what the program complained of on the way", complaints, [])

sys.exit(checks.report())
