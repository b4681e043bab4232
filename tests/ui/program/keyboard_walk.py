# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks the keyboard path of a blind user through the real program, as a screen reader follows it.

Runs on the session bus and the X server that accessibility.sh started. With real key presses
alone: shows the help with F1 in every window, opens the requester, picks a drive and the home
again, goes down the directory list to the slot's folder, picks its save in the file list, loads
it, runs "Bottle Cap Mod", changes the name, opens the attribute editor and quits. At each step it
checks which object has the focus and the events a screen reader presents, each change once: the
drive picked with what its folder holds, the folder current when the directory list takes the
focus, each folder opened with its folders and its save, the file list's save when the list
takes the focus and when it is picked, the loaded file and its character, and after a box the
window's title alone. A screen reader presents an object that takes the focus only where it cannot
take it for the one it had, of the same name and place, so an entry told afresh comes with the
one before it gone. One object has the focus at a time. The program must print nothing on the way.
Usage: keyboard_walk.py PATH_TO_VORBEL HOME (the home directory, holding GAME/DATA/SLOT01)
"""

import os
import subprocess
import sys
import tempfile

import pyatspi

from screen_reader import (Checks, Events, application, find, focus_window, gone, keys, kill_left,
                           quit_program, top_level, type_text, until, walk, window, window_gone)

vorbel, home = sys.argv[1:3]
save = os.path.join(home, "GAME", "DATA", "SLOT01", "SAVE.DAT")
checks = Checks()
check = checks.check
events = Events()

FOCUSED = "object:state-changed:focused"


def focus_moved(role, name=None):
    return lambda heard: (heard.kind == FOCUSED and heard.detail == 1 and heard.role == role
                          and name in (None, heard.name))


def focus_after(what, mark, role, name=None):
    """Waits for the focus to reach the object, of that role and, where given, that name, and
    checks that it is the last to have had it."""
    reached = events.wait(mark, focus_moved(role, name))
    check(what, events.focus(mark), (role, name if name else reached and reached.name))


def activated(name):
    return lambda heard: heard.kind == "window:activate" and heard.name == name


def press_ok(mark, box_text):
    """Waits for the message box whose text begins with `box_text` to open since `mark`, checks
    that its OK has the focus, and presses it. Returns where the events of what follows begin."""
    box = events.wait(mark, activated("Vorbel"))
    check(f"the box {box_text!r}", box is not None
          and any(node.getRole() == pyatspi.ROLE_LABEL and node.name.startswith(box_text)
                  for node in walk(box.source)), True)
    if box is None:
        return mark
    focus_after(f"the focus in the box {box_text!r}", mark, pyatspi.ROLE_PUSH_BUTTON, "OK")
    mark = events.mark()
    keys(window("Vorbel"), "Return")
    return mark


HELP = "First Load your save file into this program."


def help_on_f1(where, title, back):
    """F1 in the window of that title shows the help over it, and OK leads back to `back`."""
    mark = events.mark()
    keys(window(title), "F1")
    mark = press_ok(mark, HELP)
    focus_after(f"the focus back in {where} after the help", mark, *back)


def told_afresh(what, mark, role, name):
    """Waits for the entry of that role and name to take the focus since `mark`, and checks that
    the object which had the focus before it is gone, so that a screen reader presents it."""
    moves = []

    def reached(heard):
        moves[:] = events.focus_moves(mark)
        return focus_moved(role, name)(heard)
    taken = events.wait(mark, reached)
    before = [heard for heard in events.focus_moves() if heard is not taken]
    earlier = before[-1] if taken and before else None
    check(what, (taken is not None, earlier is not None and gone(earlier.source)), (True, True))


def one_focused(what, root):
    """Checks that the objects which say they have the focus are one control: each holds the
    next, as a list holds its entry."""
    focused = [node for node in walk(root) if node.getState().contains(pyatspi.STATE_FOCUSED)]
    apart = [(node.getRoleName(), node.name) for node in focused[1:]
             if node.parent != focused[focused.index(node) - 1]]
    check(what, (len(focused) > 0, apart), (True, []))


def holdings(folder):
    """What is heard is in the folder: its folders, as the directory list orders them, and its
    saves."""
    entries = os.listdir(folder)
    inside = sorted((name for name in entries if os.path.isdir(os.path.join(folder, name))),
                    key=str.lower)
    saves = [name for name in entries if name.lower() == "save.dat"]
    heard = f"{len(inside)} folders: {', '.join(inside)}" if len(inside) > 1 else (
        f"1 folder: {inside[0]}" if inside else "no folders")
    return heard + (f", save file: {saves[0]}" if saves else "")


def open_folder(requester, tree, move, name, inside, heard_inside):
    """Moves to the folder in the directory list, once the list shows it, and opens it."""
    until(f"the folder {name} in the directory list",
          lambda: find(tree, pyatspi.ROLE_TABLE_CELL, name=name))
    mark = events.mark()
    keys(requester, move)
    focus_after(f"the focus on the folder {name}", mark, pyatspi.ROLE_TABLE_CELL, name)
    mark = events.mark()
    keys(requester, "Return")
    # The folder, now open, has the focus afresh, and says what is in it.
    opened = events.wait(mark, lambda heard: (heard.kind == FOCUSED and heard.detail == 1
                                              and heard.name.startswith(f"{name}, ")))
    check(f"what is heard of the folder {name} opened", opened and opened.name, heard_inside)
    told_afresh(f"the folder {name} told afresh", mark, pyatspi.ROLE_TABLE_CELL, heard_inside)
    if inside:
        until(f"the folders in {name}",
              lambda: find(tree, pyatspi.ROLE_TABLE_CELL, name=inside))


said = tempfile.TemporaryFile(mode="w+")
program = subprocess.Popen([vorbel], stderr=said)
try:
    app = until("Vorbel on the accessibility bus", application)
    main = window("Vorbel v1.09")
    frame = top_level(app, "Vorbel v1.09")
    # Nothing gives the first window the focus without a window manager: the user clicks it.
    start = (pyatspi.ROLE_PUSH_BUTTON, "10mm Pistol to Turbo Plasma Rifle")
    mark = events.mark()
    focus_window(main)
    focus_after("the focus in the main window, on its first button", mark, *start)
    help_on_f1("the main window", "Vorbel v1.09", start)
    mark = events.mark()
    keys(main, "alt+o")
    requester = window("Open File")
    dialog = top_level(app, "Open File")
    focus_after("the focus in the requester", mark, pyatspi.ROLE_TEXT, "File Name")
    help_on_f1("the requester", "Open File", (pyatspi.ROLE_TEXT, "File Name"))

    # Past the file list, the buttons, the directory box and the directory list to the drive
    # list, which shows the home. The next drive is the root: its entry says what the root holds,
    # and the directory list, which shows it, has no entry with the focus.
    tree = find(dialog, pyatspi.ROLE_TREE, name="Directories")
    mark = events.mark()
    keys(requester, *["Tab"] * 6)
    focus_after("the focus on the drive list", mark, pyatspi.ROLE_COMBO_BOX, home)
    mark = events.mark()
    keys(requester, "Down")
    root = events.wait(mark, lambda heard: (heard.kind == FOCUSED and heard.detail == 1
                                            and heard.name.startswith("/, ")))
    check("what is heard of the root picked", (root and root.role, root and " folders: " in
                                                root.name), (pyatspi.ROLE_LIST_ITEM, True))
    one_focused("one object focused, once the root is picked", dialog)
    mark = events.mark()
    keys(requester, "Up")
    told_afresh("what is heard of the home picked again", mark, pyatspi.ROLE_LIST_ITEM,
                f"{home}, {holdings(home)}")

    # Back in the directory list, the folder open there is heard after the list.
    mark = events.mark()
    keys(requester, "shift+Tab")
    events.wait(mark, focus_moved(pyatspi.ROLE_TREE, "Directories"))
    focus_after("the folder heard as the directory list takes the focus", mark, pyatspi.ROLE_TABLE_CELL,
                f"{os.path.basename(home)}, {holdings(home)}")
    one_focused("one object focused in the directory list", dialog)
    # Its first letter finds the game's folder among the home's.
    open_folder(requester, tree, "g", "GAME", "DATA", "GAME, 1 folder: DATA")
    open_folder(requester, tree, "Down", "DATA", "SLOT01", "DATA, 1 folder: SLOT01")
    open_folder(requester, tree, "Down", "SLOT01", None,
                "SLOT01, no folders, save file: SAVE.DAT")

    # On past the drive list and the name box into the file list: the list, then its save.
    files = find(dialog, pyatspi.ROLE_LIST, name="Files")
    until("the slot's save in the file list", lambda: files.childCount == 1)
    keys(requester, "Tab", "Tab")
    mark = events.mark()
    keys(requester, "Tab")
    events.wait(mark, focus_moved(pyatspi.ROLE_LIST, "Files"))
    focus_after("the focus entering the file list", mark, pyatspi.ROLE_LIST_ITEM, "SAVE.DAT")
    moves = [(heard.role, heard.name) for heard in events.since(mark)
             if heard.kind == FOCUSED and heard.detail == 1]
    check("the list announced before its save", moves[-2:],
          [(pyatspi.ROLE_LIST, "Files"), (pyatspi.ROLE_LIST_ITEM, "SAVE.DAT")])
    # Down picks the save of a list of one, which is heard afresh as picked.
    mark = events.mark()
    keys(requester, "Down")
    told_afresh("the save heard picked", mark, pyatspi.ROLE_LIST_ITEM, "SAVE.DAT")
    picked = find(files, pyatspi.ROLE_LIST_ITEM, name="SAVE.DAT")
    check("the save picked", (picked.getState().contains(pyatspi.STATE_SELECTED),
                              picked.description), (True, "picked"))
    name_box = find(dialog, pyatspi.ROLE_TEXT, name="File Name").queryText()
    check("the name box after Down", name_box.getText(0, -1), "SAVE.DAT")

    # Return on the save loads it: the requester closes, the main window, active again, says
    # what is loaded, and the focus is where it was.
    loaded = f"Vorbel v1.09. Loaded file: {save}. Character name: Wanderer"
    mark = events.mark()
    keys(requester, "Return")
    until("the requester to close", lambda: window_gone("Open File"))
    check("what the main window says once the load is done",
          events.wait(mark, activated(loaded)) is not None, True)
    focus_after("the focus back where it was", mark, *start)
    check("the window's title", subprocess.run(["xdotool", "getwindowname", main],
                                               capture_output=True, text=True).stdout.strip(),
          "Vorbel v1.09")

    # A patch: its busy notice and its message, each closed with Return.
    mark = events.mark()
    keys(main, "alt+b")
    mark = press_ok(mark, "This will take a moment")
    mark = press_ok(mark, "Bottle caps successfully changed to 50,000")
    focus_after("the focus after the patch", mark, *start)
    # Nothing of the labels changed since the load was heard: the window says its title alone.
    check("what the main window says after the boxes",
          events.wait(mark, activated("Vorbel v1.09")) is not None, True)

    # The name change: Yes to its question, the new name typed into its box, then its message.
    mark = events.mark()
    keys(main, "alt+c")
    question = window("Name Change")
    focus_after("the focus on the question's buttons", mark, pyatspi.ROLE_PUSH_BUTTON)
    mark = events.mark()
    keys(question, "alt+y")
    changer = window("Name Changer")
    focus_after("the focus in the name box", mark, pyatspi.ROLE_TEXT)
    type_text(changer, "Bram")
    mark = events.mark()
    keys(changer, "Return")
    mark = press_ok(mark, "Name successfully changed to Bram")
    check("the character's name shown",
          find(frame, pyatspi.ROLE_LABEL, description="Character name").name, "Bram")
    check("what the main window says after the name change",
          events.wait(mark, activated("Vorbel v1.09. Character name: Bram")) is not None, True)

    # Eight Tabs on from the first button lies "Modify Attributes"; past its busy notice the
    # editor opens at "Modify ST", and Escape closes it again.
    mark = events.mark()
    keys(main, *["Tab"] * 8)
    focus_after("the focus on Modify Attributes", mark, pyatspi.ROLE_PUSH_BUTTON, "Modify Attributes")
    mark = events.mark()
    keys(main, "Return")
    mark = press_ok(mark, "This will take a moment.")
    focus_after("the focus in the attribute editor", mark, pyatspi.ROLE_PUSH_BUTTON, "Modify ST")
    help_on_f1("the attribute editor", "Attribute Mods", (pyatspi.ROLE_PUSH_BUTTON, "Modify ST"))
    mark = events.mark()
    keys(window("Attribute Mods"), "Escape")
    until("the attribute editor to close", lambda: window_gone("Attribute Mods"))
    focus_after("the focus back from the editor", mark, pyatspi.ROLE_PUSH_BUTTON, "Modify Attributes")

    quit_program(checks, program, main)
finally:
    kill_left(program)

with open(save, "rb") as written:
    contents = written.read()
check("the bottle caps written", contents[148:152], b"\x00\x00\xc3\x50")
check("the name written", contents[29:52], b"Bram" + bytes(19))
said.seek(0)
check("what the program printed on the way", said.read(), "")
sys.exit(checks.report())
