# SPDX-License-Identifier: GPL-3.0-or-later
"""A save named on the real program's command line, as a screen reader hears it loaded.

Runs on the session bus and the X server that accessibility.sh started. A save named relative to
the working directory, as a name typed into the requester is, is loaded at start-up; one that
cannot be loaded gets the load's message. The main window's name says what its labels show,
which a screen reader hears whenever the window becomes active.
Usage: saves_given.py PATH_TO_VORBEL HOME
"""

import os
import subprocess
import sys
import tempfile

import pyatspi

from screen_reader import Checks, Events, application, find, keys, until, window

vorbel, home = sys.argv[1:3]
slot = os.path.join(home, "GAME", "DATA", "SLOT01")
save = os.path.join(slot, "SAVE.DAT")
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


def quit(program, main):
    keys(main, "alt+q")
    check("the status the program ended with", program.wait(timeout=30), 0)


try:
    # Named relative to the working directory, as typed into the requester.
    program, app, frame, main = run("SAVE.DAT", cwd=slot)
    until("the save named to be loaded", lambda: frame.name == loaded("SAVE.DAT", "Wanderer"))
    check("the save named, loaded at start-up", frame.name, loaded("SAVE.DAT", "Wanderer"))
    quit(program, main)

    missing = os.path.join(home, "none", "save.dat")
    mark = events.mark()
    program, app, frame, main = run(missing)
    box = events.wait(mark, lambda heard: heard.kind == "window:activate"
                      and heard.name == "Vorbel")
    check("the load's message for a save that is not there", box is not None
          and find(box.source, pyatspi.ROLE_LABEL, name=f"Error Loading File {missing}")
          is not None, True)
    keys(window("Vorbel"), "Return")
    until("the main window to say the path", lambda: frame.name == loaded(missing, "N/A"))
    quit(program, main)

finally:
    if program and program.poll() is None:
        program.kill()
        program.wait()

said.seek(0)
check("what the program printed on the way", said.read(), "")
sys.exit(checks.report())
