#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a terminal of its own, as a person at a keyboard: once the terminal shows the
# prompt, it types the answer and Return. Prints what the terminal showed, and ends with the
# command's status. Usage: on_terminal.py PROMPT ANSWER COMMAND...
import os
import pty
import sys

prompt, answer = sys.argv[1].encode(), sys.argv[2].encode()
command = sys.argv[3:]

pid, terminal = pty.fork()
if pid == 0:
    os.execvp(command[0], command)

shown = b""
answered = False
while True:
    try:
        chunk = os.read(terminal, 4096)
    except OSError:
        # EIO: the command and everything it started have let go of the terminal.
        break
    if not chunk:
        break
    shown += chunk
    if not answered and prompt in shown:
        os.write(terminal, answer + b"\n")
        answered = True

sys.stdout.buffer.write(shown)
sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]))
