# SPDX-License-Identifier: GPL-3.0-or-later
"""A save given to the real program without its requester, as a screen reader hears it loaded.

Runs on the session bus and the X server that accessibility.sh started. A save named on the
command line, relative to the working directory as a name typed into the requester is, is loaded
at start-up; one that cannot be loaded gets the load's message. A save dragged from another
program and dropped on the main window is loaded; another file dropped there is refused, with no
message, and loads nothing. The main window's name says what changed in its labels, which a
screen reader hears when the window becomes active.
Usage: saves_given.py PATH_TO_VORBEL HOME PATH_TO_DRAG_SOURCE
"""

import os
import select
import subprocess
import sys
import tempfile
import time

import pyatspi

from screen_reader import (LIMIT, Checks, Events, application, find, keys, kill_left, quit_program,
                           until, window, xdotool)

vorbel, home, drag_source = sys.argv[1:4]
slot = os.path.join(home, "GAME", "DATA", "SLOT01")
save = os.path.join(slot, "SAVE.DAT")
notes = os.path.join(slot, "notes.txt")
with open(notes, "w") as written:
    written.write("not a save\n")
checks = Checks()
check = checks.check
events = Events()
said = tempfile.TemporaryFile(mode="w+")
program = None


def loaded(path, name):
    return f"Vorbel v1.09. Loaded file: {path}. Character name: {name}"


def run(*arguments, cwd=None):
    """Starts the program, and returns it with its main window in the tree and on the screen."""
    program = subprocess.Popen([vorbel, *arguments], stderr=said, cwd=cwd)
    app = until("Vorbel on the accessibility bus", lambda: application(program.pid))
    frame = until("the main window in the tree",
                  lambda: find(app, pyatspi.ROLE_FRAME))
    return program, app, frame, window("Vorbel v1.09")


def drag(files, onto, taken):
    """Drags the files from the drag source onto the middle of the window and drops them there;
    what the drop came to, and the source, to be ended once the window is done with the files.
    Where the window is to take them, the drop waits until it says so."""
    source = subprocess.Popen([drag_source, *files], stdout=subprocess.PIPE, bufsize=0)
    try:
        from_window = window("Drag source")
        box = onto.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", "--sync", "--window", from_window, "60", "60", "mousedown", "1")
        check("the drag under way", line_from(source), "dragging")
        # Moving over the window, as a hand does, lets the window answer whether it takes them.
        for step in range(1, 5):
            xdotool("mousemove", "--sync", str(60 + (box.x + box.width // 2 - 60) * step // 4),
                    str(60 + (box.y + box.height // 2 - 60) * step // 4))
        if taken:
            check("the window taking the save", line_from(source), "taken")
        xdotool("mouseup", "1")
        return line_from(source), source
    except BaseException:
        kill_left(source)
        raise


def line_from(source):
    """The next line the drag source says, waited for at most LIMIT seconds, a byte at a time so
    that no line waits in a buffer of this side."""
    line = b""
    deadline = time.monotonic() + LIMIT
    while not line.endswith(b"\n"):
        if not select.select([source.stdout], [], [], max(0, deadline - time.monotonic()))[0]:
            raise TimeoutError(f"the drag source said no more than {line!r}")
        byte = source.stdout.read(1)
        if not byte:
            break
        line += byte
    return line.decode().strip()


def ended(source):
    source.terminate()
    source.wait(timeout=30)


try:
    # Named relative to the working directory, as typed into the requester.
    program, app, frame, main = run("SAVE.DAT", cwd=slot)
    until("the save named to be loaded", lambda: frame.name == loaded("SAVE.DAT", "Wanderer"))
    check("the save named, loaded at start-up", frame.name, loaded("SAVE.DAT", "Wanderer"))
    quit_program(checks, program, main)

    missing = os.path.join(home, "none", "save.dat")
    mark = events.mark()
    program, app, frame, main = run(missing)
    box = events.wait(mark, lambda heard: heard.kind == "window:activate"
                      and heard.name == "Vorbel")
    check("the load's message for a save that is not there", box is not None
          and find(box.source, pyatspi.ROLE_LABEL, name=f"Error Loading File {missing}")
          is not None, True)
    mark = events.mark()
    keys(window("Vorbel"), "Return")
    # Active again, the window says what changed in its labels: the path, which did not load.
    failed = f"Vorbel v1.09. Error Loading File {missing}"
    back = events.wait(mark, lambda heard: heard.kind == "window:activate"
                       and heard.role == pyatspi.ROLE_FRAME)
    check("what the main window says after the failed load", back and back.name, failed)
    quit_program(checks, program, main)

    program, app, frame, main = run()
    mark = events.mark()
    refused, source = drag([notes], frame, taken=False)
    ended(source)
    check("another file dropped", refused, "refused")
    copied, source = drag([save], frame, taken=True)
    check("the save dropped", copied, "copied")
    until("the save dropped to be loaded", lambda: frame.name == loaded(save, "Wanderer"))
    ended(source)
    check("the save dropped, loaded", frame.name, loaded(save, "Wanderer"))
    check("boxes shown for the drops", [heard.name for heard in events.since(mark)
                                        if heard.kind == "window:activate"
                                        and heard.role == pyatspi.ROLE_ALERT], [])
    quit_program(checks, program, main)
finally:
    kill_left(program)

said.seek(0)
check("what the program printed on the way", said.read(), "")
sys.exit(checks.report())
