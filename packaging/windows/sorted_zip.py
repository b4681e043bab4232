#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Zips FOLDER into ZIP, each entry named by its path from FOLDER's parent, in the order of
their names, each folder an entry before its files: the time of each is SOURCE_DATE_EPOCH's (or
1980-01-01 without it) in UTC, a folder's mode 755 and a file's 755 or 644 as it is executable or
not, and no owner is stored.

Usage: sorted_zip.py ZIP FOLDER"""
import os
import sys
import time
import zipfile


def main():
    archive, folder = sys.argv[1:]
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "315532800"))
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    top = os.path.dirname(os.path.abspath(folder))
    entries = []
    for root, _, files in os.walk(folder):
        relative = os.path.relpath(root, top).replace(os.sep, "/")
        entries.append(relative + "/")
        entries += [f"{relative}/{name}" for name in files]
    with zipfile.ZipFile(archive + ".new", "w") as made:
        for name in sorted(entries):
            path = os.path.join(top, name)
            info = zipfile.ZipInfo(name, stamp)
            info.create_system = 3
            if name.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                made.writestr(info, b"")
                continue
            executable = os.stat(path).st_mode & 0o100
            info.external_attr = (0o100755 if executable else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as file:
                made.writestr(info, file.read(), compresslevel=9)
    os.replace(archive + ".new", archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
