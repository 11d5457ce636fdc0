#!/usr/bin/env python3
"""Checks that every folder under src/ includes only itself and the folders
below it, and that README's Layout lists the layers in the same order.

Usage: check_layers.py [--src DIR] [--readme FILE]

Exit code 0 when the tree keeps its order, 1 when it does not (each fault on
a line of its own: file, line, the including and the included folder), 2 on
a usage error.
"""

import argparse
import os
import re
import sys

# The layers, lowest first. A folder may include itself and any folder listed
# before it. This list is the one place the order is written; README's Layout
# must show the same folders in the same order.
LAYERS = [
    ("text", "CP866 literals, the case table, errors and formatting"),
    ("platform", "every operating-system service (POSIX)"),
    ("tui", "the text-mode toolkit on ncursesw; knows no FidoNet"),
    ("shell", "log, message catalogue, resource file, text/path/date/size helpers, the user-interface seam"),
    ("ftn", "FidoNet wire formats: addresses, dates, packets, stored netmail"),
    ("config", "main configuration, area control file, the description-list types they own"),
    ("outbound", "the mailer's outbound: flow files, link busy flags, the message poster"),
    ("filebase", "description lists on disk, description extraction, external programs, archive reader"),
    ("script", "script translator, runtime, file-list generation"),
    ("robots", "area manager, finder, new-file announcements"),
    ("tic", "TIC files, tosser, hatch"),
    ("gen", "the GEN run: area scanner and its driver"),
    ("ui", "the interactive application"),
    ("app", "program entry, run lifecycle, command line, busy flag, batch dispatch"),
]

# Folders that stand apart: they include nothing of the other folders, and
# nothing includes them.
APART = [
    ("melodex", "the music description tool; links nothing of arbolet"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
TEST_FILE = re.compile(r"(_test\.cpp|_test_support\.(h|cpp)|^test_[^/]*\.(h|cpp))$")
TEST_HELPER = re.compile(r"(_test_support\.h|^test_[^/]*\.h)$")


def included_folder(source_folder, include):
    """The folder an include names: its first component, or the including
    file's own folder for a bare file name."""
    if "/" in include:
        return include.split("/", 1)[0]
    return source_folder


def may_include(source_folder, target_folder, rank):
    if source_folder == target_folder:
        return True
    if source_folder not in rank or target_folder not in rank:
        return False
    return rank[target_folder] < rank[source_folder]


def check_tree(src):
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    known = set(rank) | {name for name, _ in APART}
    faults = []
    for folder in sorted(os.listdir(src)):
        root = os.path.join(src, folder)
        if not os.path.isdir(root):
            continue
        if folder not in known:
            faults.append(f"{os.path.join(src, folder)}: folder is not in the layer list")
            continue
        for directory, _, files in sorted(os.walk(root)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                is_test = bool(TEST_FILE.search(name))
                with open(path, encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        include = match.group(1)
                        target = included_folder(folder, include)
                        if may_include(folder, target, rank):
                            continue
                        if is_test and target in rank and TEST_HELPER.search(os.path.basename(include)):
                            continue
                        faults.append(
                            f"{path}:{number}: {folder}/ includes {include}, "
                            f"but {target}/ is not below {folder}/")
    return faults


def readme_layout_folders(readme):
    """The src/ folders named at the start of the bullet lines of README's
    Layout section, in their order."""
    folders = []
    in_layout = False
    with open(readme, encoding="utf-8") as text:
        for line in text:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layout"
                continue
            if in_layout:
                match = re.match(r"\s*[-*]\s+`src/([a-z_]+)/`", line)
                if match:
                    folders.append(match.group(1))
    return folders


def check_readme(readme):
    expected = [name for name, _ in LAYERS] + [name for name, _ in APART]
    found = readme_layout_folders(readme)
    if found == expected:
        return []
    return [f"{readme}: Layout lists {' '.join(found) or 'no src/ folders'}; "
            f"the layers are, bottom up: {' '.join(expected)}"]


def main():
    parser = argparse.ArgumentParser(description="Checks the include order of the layers under src/.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--src", default=os.path.join(here, "..", "src"))
    parser.add_argument("--readme", default=os.path.join(here, "..", "README.md"),
                        help="README whose Layout must list the layers; 'none' skips it")
    parser.add_argument("--list", action="store_true", help="print the layers, bottom up, and stop")
    args = parser.parse_args()
    if args.list:
        for name, what in LAYERS + APART:
            print(f"{name:10} {what}")
        return 0
    if not os.path.isdir(args.src):
        print(f"check_layers: {args.src} is not a directory", file=sys.stderr)
        return 2
    faults = check_tree(os.path.normpath(args.src))
    if args.readme != "none":
        faults += check_readme(args.readme)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
