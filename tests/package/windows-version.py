#!/usr/bin/env python3
"""Reads the version record and the icon from the built programs, as Explorer
shows them: file version 1.0.0.2, product version "v0.2", Bulgarian with code
page 1251, an icon, and each program's own description.
Usage: windows-version.py <project version> <program.exe> <description> ..."""
import sys

try:
    import pefile
except ImportError:
    print("SKIP: python3-pefile is not installed (scripts/windows installs it)")
    sys.exit(77)


def check(exe, version, description):
    pe = pefile.PE(exe)
    failures = []

    fixed = pe.VS_FIXEDFILEINFO[0]
    numeric = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
               fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    if ".".join(map(str, numeric)) != version:
        failures.append(f"numeric file version {numeric}, not {version}")

    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                # pefile gives the record's Unicode text as UTF-8.
                strings[table.LangID] = {k.decode(): v.decode("utf-8")
                                         for k, v in table.entries.items()}
        if info.Key == b"VarFileInfo":
            translations = [var.entry for var in info.Var]
            if {b"Translation": "0x0402 0x04e3"} not in translations:
                failures.append(f"translation {translations}, not Bulgarian 0x0402 with 1251")

    expected = {"FileVersion": version, "ProductVersion": "v0.2", "FileDescription": description,
                "ProductName": "Velmora", "CompanyName": "Velmora"}
    table = strings.get(b"040204e3") or strings.get(b"040204E3")
    if table is None:
        failures.append(f"no string table for Bulgarian 1251 (040204E3): {list(strings)}")
    else:
        for key, value in expected.items():
            if table.get(key) != value:
                failures.append(f"{key} is {table.get(key)!r}, not {value!r}")

    icons = [entry for entry in getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None).entries
             if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]] \
        if hasattr(pe, "DIRECTORY_ENTRY_RESOURCE") else []
    if not icons:
        failures.append("no icon")
    return failures


version, pairs = sys.argv[1], sys.argv[2:]
failed = False
for exe, description in zip(pairs[0::2], pairs[1::2]):
    failures = check(exe, version, description)
    if failures:
        failed = True
        print(f"FAIL: {exe}: " + "; ".join(failures), file=sys.stderr)
    else:
        print(f"OK: {exe}: {description}")
sys.exit(1 if failed else 0)
