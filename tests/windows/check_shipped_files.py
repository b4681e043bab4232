#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What each file Vorbel for Windows ships is under, and that the folder holds the full text of
each of those licences; that no program or library in it holds a time stamp, as objdump reads
them; and that its Qt is 6.8.

Usage: check_shipped_files.py FOLDER   (the zip's folder, unpacked, or the installed one)
Prints each problem and exits with 1 if there is any."""
import fnmatch
import os
import re
import subprocess
import sys

# Each licence: the file in licences/ that holds it and lines only its full text has, from its
# beginning to its end.
LICENCES = {
    "GPL-3": ("GPL-3.txt", ["GNU GENERAL PUBLIC LICENSE Version 3, 29 June 2007",
                            "TERMS AND CONDITIONS 0. Definitions.",
                            "17. Interpretation of Sections 15 and 16.",
                            "END OF TERMS AND CONDITIONS"]),
    "LGPL-3": ("LGPL-3.txt", ["GNU LESSER GENERAL PUBLIC LICENSE Version 3, 29 June 2007",
                              "0. Additional Definitions.",
                              "6. Revised Versions of the GNU Lesser General Public License.",
                              "ever published by the Free Software Foundation."]),
    "GCC runtime library exception": (
        "GCC-runtime-library-exception.txt",
        ["GCC RUNTIME LIBRARY EXCEPTION Version 3.1, 31 March 2009", "0. Definitions.",
         "1. Grant of Additional Permission.", "2. No Weakening of GCC Copyleft."]),
    "Qt's notices": ("Qt.txt", ["Upstream-Name: qtbase-everywhere-src", "License: FTL",
                                "License: libpng", "License: Zlib"]),
    "GCC's notices": ("GCC.txt", ["GCC RUNTIME LIBRARY EXCEPTION"]),
    "MinGW-w64's licences": ("MinGW-w64.txt", [
        "Files: mingw-w64-libraries/winpthreads/* Copyright: 2011-2016 mingw-w64 project "
        "License: expat", "License: BSD-3-clause-Lockless",
        "License: expat Permission is hereby granted, free of charge"]),
    "Bitstream Vera font licence": ("DejaVu-fonts.txt", [
        "License: bitstream-vera Permission is hereby granted, free of charge",
        "be included in all copies of one or more of the Font Software typefaces."]),
}

# What each shipped file is under, by its path in the folder; the first pattern that matches.
FILES = [
    ("vorbel.exe", ["GPL-3", "GCC runtime library exception", "GCC's notices"]),
    ("Qt6*.dll", ["LGPL-3", "GPL-3", "Qt's notices"]),
    ("platforms/qwindows.dll", ["LGPL-3", "GPL-3", "Qt's notices"]),
    ("styles/qmodernwindowsstyle.dll", ["LGPL-3", "GPL-3", "Qt's notices"]),
    ("libwinpthread-1.dll", ["MinGW-w64's licences"]),
    ("lib*.dll", ["GPL-3", "GCC runtime library exception", "GCC's notices"]),
    ("fonts/*.ttf", ["Bitstream Vera font licence"]),
    ("LICENSE.txt", []),
    ("licences/*.txt", []),
    ("Uninstall.exe", []),
]


def words(text):
    return re.sub(r"\s+", " ", text.replace("\n .\n", "\n")).strip()


def licence_problems(folder, shipped):
    problems = []
    needed = set()
    for name in shipped:
        rule = next((licences for pattern, licences in FILES if fnmatch.fnmatch(name, pattern)),
                    None)
        if rule is None:
            problems.append(f"{name}: no licence known for it")
        else:
            needed.update(rule)
            print(f"{name}: {', '.join(rule) or 'a licence text'}")
    for licence in sorted(needed):
        file, lines = LICENCES[licence]
        path = os.path.join(folder, "licences", file)
        if not os.path.isfile(path):
            problems.append(f"{licence}: no licences/{file}")
            continue
        with open(path, encoding="utf-8") as text:
            held = words(text.read())
        problems += [f"licences/{file}: not the full text of {licence}, no {line!r}"
                     for line in lines if line not in held]
    return problems


def time_stamp_problems(folder, shipped):
    problems = []
    for name in shipped:
        if not name.endswith((".exe", ".dll")) or name == "Uninstall.exe":
            continue
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", os.path.join(folder, name)],
                              check=True, capture_output=True, text=True).stdout
        header = re.findall(r"^Time/Date\t+(.*)$", dump, re.MULTILINE)
        exports = re.findall(r"^Time/Date stamp\s+(\S+)$", dump, re.MULTILINE)
        problems += [f"{name}: file header's time stamp {stamp}" for stamp in header
                     if stamp != "Thu Jan  1 00:00:00 1970"]
        problems += [f"{name}: export table's time stamp {stamp}" for stamp in exports
                     if stamp != "0"]
    return problems


def qt_version_problems(folder):
    raw = subprocess.run(["wrestool", "-x", "--raw", "-t", "16",
                          os.path.join(folder, "Qt6Core.dll")],
                         check=True, capture_output=True).stdout
    version = re.search(r"FileVersion\0+([0-9.]+)", raw.decode("utf-16-le", "replace"))
    if not version or not version.group(1).startswith("6.8."):
        return [f"Qt6Core.dll: version {version.group(1) if version else None}, not 6.8"]
    print(f"Qt6Core.dll: Qt {version.group(1)}")
    return []


def main():
    folder = sys.argv[1]
    shipped = sorted(os.path.relpath(os.path.join(root, name), folder).replace(os.sep, "/")
                     for root, _, names in os.walk(folder) for name in names)
    problems = (licence_problems(folder, shipped) + time_stamp_problems(folder, shipped) +
                qt_version_problems(folder))
    for problem in problems:
        print(f"{folder}: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"{folder}: every file's licence in full, no time stamp, Qt 6.8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
