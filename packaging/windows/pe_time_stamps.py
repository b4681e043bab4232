#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Sets every time stamp a PE file (.exe, .dll) holds to 0: the file header's, the export
directory's, the resource directories' and the debug directory's, and the file's checksum anew,
which strip computes over the time stamps too. The linker and every strip write the time of the
build, or of the day Qt was built, into them; with none, the bytes depend on the commit alone.

Usage: pe_time_stamps.py [--check] FILE...
With --check, changes nothing and names each file that holds a time stamp; exits with 1 if any."""
import array
import struct
import sys

EXPORT, RESOURCE, DEBUG = 0, 2, 6


def stamp_offsets(image):
    """The offsets of the file's time stamps."""
    signature = struct.unpack_from("<I", image, 0x3C)[0]
    if image[signature:signature + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    sections, optional_size = struct.unpack_from("<H12xH", image, signature + 6)
    optional = signature + 24
    directories = optional + (112 if struct.unpack_from("<H", image, optional)[0] == 0x20B else 96)
    count = struct.unpack_from("<I", image, directories - 4)[0]
    table = optional + optional_size
    ranges = [struct.unpack_from("<8xIIII", image, table + 40 * i) for i in range(sections)]

    def offset_of(rva):
        for virtual_size, address, raw_size, raw in ranges:
            if address <= rva < address + max(virtual_size, raw_size):
                return rva - address + raw
        raise ValueError(f"no section holds address {rva:#x}")

    def directory(index):
        if index >= count:
            return None, 0
        rva, size = struct.unpack_from("<II", image, directories + 8 * index)
        return (offset_of(rva), size) if rva else (None, 0)

    offsets = [signature + 8]
    export, _ = directory(EXPORT)
    if export is not None:
        offsets.append(export + 4)
    resources, _ = directory(RESOURCE)
    if resources is not None:
        tables = [resources]
        while tables:
            at = tables.pop()
            offsets.append(at + 4)
            named, numbered = struct.unpack_from("<HH", image, at + 12)
            for entry in range(named + numbered):
                target = struct.unpack_from("<I", image, at + 16 + 8 * entry + 4)[0]
                if target & 0x80000000:
                    tables.append(resources + (target & 0x7FFFFFFF))
    debug, size = directory(DEBUG)
    if debug is not None:
        offsets += [debug + 28 * entry + 4 for entry in range(size // 28)]
    return offsets


def checksum_offset(image):
    return struct.unpack_from("<I", image, 0x3C)[0] + 24 + 64


def checksum(image):
    """The PE checksum of the file: its 16-bit words but the checksum's own, added with their
    carries folded back in, plus the file's length."""
    at = checksum_offset(image)
    words = array.array("H", bytes(image[:at]) + b"\0\0\0\0" + bytes(image[at + 4:]) +
                        b"\0" * (len(image) % 2))
    if sys.byteorder == "big":
        words.byteswap()
    total = sum(words)
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return total + len(image)


def main():
    check = sys.argv[1:2] == ["--check"]
    stamped = []
    for name in sys.argv[2 if check else 1:]:
        with open(name, "rb") as file:
            image = bytearray(file.read())
        offsets = [at for at in stamp_offsets(image) if image[at:at + 4] != b"\0\0\0\0"]
        if offsets and check:
            stamped.append(name)
        elif offsets:
            for at in offsets:
                image[at:at + 4] = b"\0\0\0\0"
            if struct.unpack_from("<I", image, checksum_offset(image))[0]:
                struct.pack_into("<I", image, checksum_offset(image), checksum(image))
            with open(name, "wb") as file:
                file.write(image)
    for name in stamped:
        print(f"{name}: holds a time stamp", file=sys.stderr)
    return 1 if stamped else 0


if __name__ == "__main__":
    sys.exit(main())
