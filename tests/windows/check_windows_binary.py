#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a Windows binary declares to Windows, read back from the built file: its manifest, its
version details and its PE header, each against what the program or the installer must say.

Usage: check_windows_binary.py program|installer EXE VERSION
Prints each mismatch and exits with 1 if there is any."""
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SETTINGS = f"{ASM_V3}application/{ASM_V3}windowsSettings/"

# Each element's path in the manifest and the text or attribute it must hold; None: absent.
MANIFESTS = {
    "program": {
        f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
        f"{ASM_V3}requestedExecutionLevel@level": "asInvoker",
        f"{SETTINGS}{SETTINGS_2005}dpiAware": "true/pm",
        f"{SETTINGS}{SETTINGS_2016}dpiAwareness": "PerMonitorV2",
        f"{SETTINGS}{SETTINGS_2016}longPathAware": "true",
    },
    "installer": {
        f"{ASM_V3}trustInfo/{ASM_V3}security/{ASM_V3}requestedPrivileges/"
        f"{ASM_V3}requestedExecutionLevel@level": "requireAdministrator",
        f"{SETTINGS}{SETTINGS_2005}dpiAware": "true",
    },
}

# The PE header's fields that matter, by their names in Windows' headers. No time stamp at all
# keeps two builds of one commit the same.
HEADERS = {
    "program": {"TimeDateStamp": 0, "MajorSubsystemVersion": 10, "MinorSubsystemVersion": 0},
    "installer": {},
}
# Where each lies: the offset from the "PE" signature and the struct format.
HEADER_FIELDS = {"TimeDateStamp": (8, "<I"), "MajorSubsystemVersion": (24 + 48, "<H"),
                 "MinorSubsystemVersion": (24 + 50, "<H")}


def resource(exe, kind):
    return subprocess.run(["wrestool", "-x", "--raw", "-t", str(kind), exe], check=True,
                          capture_output=True).stdout


def manifest_problems(exe, expected):
    raw = resource(exe, 24)
    if not raw:
        return ["no manifest (resource type 24)"]
    root = ElementTree.fromstring(raw)
    if root.tag != f"{ASM_V1}assembly":
        return [f"the manifest's root is {root.tag}, not an assembly"]
    problems = []
    for path, want in expected.items():
        element_path, _, attribute = path.partition("@")
        element = root.find(element_path)
        have = None
        if element is not None:
            have = element.get(attribute) if attribute else (element.text or "").strip()
        if have != want:
            problems.append(f"manifest {path.rsplit('}', 1)[-1]}: {have!r}, not {want!r}")
    systems = {element.get("Id") for element in
               root.iterfind(f"{COMPATIBILITY}compatibility/{COMPATIBILITY}application/"
                             f"{COMPATIBILITY}supportedOS")}
    if systems != {WINDOWS_10}:
        problems.append(f"manifest supportedOS: {sorted(systems)}, not Windows 10 and 11 alone")
    return problems


def version_strings(data):
    """The strings of a VS_VERSIONINFO resource's StringFileInfo, by their keys."""
    strings = {}

    def block(offset, depth):
        length, value_length, is_text = struct.unpack_from("<HHH", data, offset)
        end = offset + length
        key_end = data.index(b"\0\0", offset + 6)
        while (key_end - offset) % 2:
            key_end = data.index(b"\0\0", key_end + 1)
        key = data[offset + 6:key_end].decode("utf-16-le")
        at = (key_end + 2 + 3) & ~3
        if is_text and depth == 3:
            text = data[at:at + 2 * value_length].decode("utf-16-le")
            strings[key] = text.rstrip("\0")
            return end
        if not is_text:
            at += value_length
        at = (at + 3) & ~3
        while at < end:
            at = (block(at, depth + 1) + 3) & ~3
        return end

    if data:
        block(0, 0)
    return strings


def version_problems(exe, version):
    strings = version_strings(resource(exe, 16))
    expected = {"ProductName": "Vorbel", "ProductVersion": version,
                "CompanyName": "Vorbel developers", "LegalCopyright": "GPL-3.0-or-later"}
    return [f"version details {key}: {strings.get(key)!r}, not {want!r}"
            for key, want in expected.items() if strings.get(key) != want]


def header_problems(exe, expected):
    with open(exe, "rb") as file:
        image = file.read(4096)
    signature = struct.unpack_from("<I", image, 0x3C)[0]
    if image[signature:signature + 4] != b"PE\0\0":
        return ["no PE header"]
    problems = []
    for name, want in expected.items():
        offset, layout = HEADER_FIELDS[name]
        have = struct.unpack_from(layout, image, signature + offset)[0]
        if have != want:
            problems.append(f"PE header {name}: {have}, not {want}")
    return problems


def main():
    kind, exe, version = sys.argv[1:]
    problems = (manifest_problems(exe, MANIFESTS[kind]) + version_problems(exe, version) +
                header_problems(exe, HEADERS[kind]))
    for problem in problems:
        print(f"{exe}: {problem}", file=sys.stderr)
    if problems:
        return 1
    print(f"{exe}: manifest, version details and PE header as a Windows {kind} needs them")
    return 0


if __name__ == "__main__":
    sys.exit(main())
