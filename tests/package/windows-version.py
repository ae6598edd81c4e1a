#!/usr/bin/env python3
"""Reads the version record and the icon from the built velmora.exe, as
Explorer shows them: file version 1.0.0.2, product version "v0.2",
description "Converter", Bulgarian with code page 1251, and an icon.
Usage: windows-version.py <velmora.exe> <project version>"""
import sys

try:
    import pefile
except ImportError:
    print("SKIP: python3-pefile is not installed (scripts/windows installs it)")
    sys.exit(77)

exe, version = sys.argv[1], sys.argv[2]
pe = pefile.PE(exe)
failures = []

fixed = pe.VS_FIXEDFILEINFO[0]
numeric = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
           fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
if ".".join(map(str, numeric)) != version:
    failures.append(f"numeric file version {numeric}, not {version}")

strings = {}
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            strings[table.LangID] = {k.decode(): v.decode("cp1251") for k, v in table.entries.items()}
    if info.Key == b"VarFileInfo":
        translations = [var.entry for var in info.Var]
        if {b"Translation": "0x0402 0x04e3"} not in translations:
            failures.append(f"translation {translations}, not Bulgarian 0x0402 with 1251")

expected = {"FileVersion": version, "ProductVersion": "v0.2", "FileDescription": "Converter",
            "ProductName": "Velmora", "CompanyName": "Velmora"}
table = strings.get(b"040204e3") or strings.get(b"040204E3")
if table is None:
    failures.append(f"no string table for Bulgarian 1251 (040204E3): {list(strings)}")
else:
    for key, value in expected.items():
        if table.get(key) != value:
            failures.append(f"{key} is {table.get(key)!r}, not {value!r}")

icons = [entry for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries
         if entry.id == pefile.RESOURCE_TYPE["RT_GROUP_ICON"]]
if not icons:
    failures.append("no icon")

if failures:
    print("FAIL: " + "; ".join(failures), file=sys.stderr)
    sys.exit(1)
print(f"OK: {exe}: " + ", ".join(f"{k} {v}" for k, v in expected.items()))
