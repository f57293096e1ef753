#!/usr/bin/env python3
"""The build graph tells the truth: every layer library links exactly the
project libraries its sources include, and includes point one way:
app -> sections -> chrome -> viewers -> content -> platform.

    check-layers.py [SOURCE_DIR]

Prints one line per fault and exits 1 when there is any."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)

# Rank of a layer; a library may include its own rank and those below.
RANKS = [("platform/", 0), ("content", 1), ("viewers", 2), ("chrome", 3), ("sections/", 4), ("app", 5)]


def rank(folder):
    for prefix, r in RANKS:
        if folder == prefix.rstrip("/") or folder.startswith(prefix):
            return r
    return None


LIBRARY = re.compile(r"larventa_library\(\s*(\w+)(.*?)\)", re.S)
EXTRA_LINK = re.compile(r"target_link_libraries\(\s*(\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?(.*?)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

libraries = {}  # name -> {folder, links}
for cmake in sorted(root.glob("**/CMakeLists.txt")):
    folder = cmake.parent.relative_to(root).as_posix()
    if rank(folder) is None:
        continue
    text = re.sub(r"#[^\n]*", "", cmake.read_text())
    for name, body in LIBRARY.findall(text):
        links = set(re.findall(r"\blarventa_\w+", body.split("LINK", 1)[1] if "LINK" in body else ""))
        libraries[name] = {"folder": folder, "links": links}
    for name, body in EXTRA_LINK.findall(text):
        if name in libraries:
            libraries[name]["links"] |= set(re.findall(r"\blarventa_\w+", body))

folders = sorted(((info["folder"], name) for name, info in libraries.items()), key=lambda f: -len(f[0]))


def owner(path):
    """The library whose folder holds a file or an include path."""
    for folder, name in folders:
        if path == folder or path.startswith(folder + "/"):
            return name
    return None


faults = []
for name, info in sorted(libraries.items()):
    folder = info["folder"]
    included = set()
    for source in sorted((root / folder).rglob("*")):
        if source.suffix not in (".cpp", ".h") or owner(source.relative_to(root).as_posix()) != name:
            continue
        for header in INCLUDE.findall(source.read_text(errors="replace")):
            target = owner(header)
            if target is None or target == name:
                continue
            included.add(target)
            here, there = rank(folder), rank(libraries[target]["folder"])
            other_section = (here == there == 4 and not libraries[target]["folder"].startswith("sections/common"))
            if there > here or other_section:
                faults.append(f"{source.relative_to(root)}: includes {header} against the layer order")
    for missing in sorted(included - info["links"]):
        faults.append(f"{name}: includes {missing} but does not link it")
    for extra in sorted(info["links"] - included):
        faults.append(f"{name}: links {extra} but includes none of it")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
