#!/usr/bin/env python3
"""Feeds the layer check small fixture trees and checks what it finds."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_layers.py")

sys.path.insert(0, HERE)
import check_layers  # noqa: E402


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as out:
        out.write(text)


def good_tree(root):
    """A tree that keeps the order: each folder includes itself and lower ones."""
    write(root, "src/text/error.h", "#pragma once\n#include <string>\n")
    write(root, "src/platform/file_system.cpp", '#include "platform/file_system.h"\n#include "text/error.h"\n')
    write(root, "src/platform/file_system.h", '#pragma once\n#include "error_codes.h"\n')
    write(root, "src/platform/error_codes.h", "#pragma once\n")
    write(root, "src/shell/log.cpp", '#include "shell/log.h"\n#include "platform/file_system.h"\n')
    write(root, "src/shell/log.h", "#pragma once\n")
    write(root, "src/shell/test_support.h", "#pragma once\n")
    write(root, "src/gen/gen_test_support.h", "#pragma once\n")
    write(root, "src/config/config_test.cpp", '#include "shell/test_support.h"\n#include "gen/gen_test_support.h"\n')
    write(root, "src/app/main.cpp", '#include "shell/log.h"\n#include "text/error.h"\n')
    write(root, "src/melodex/main.cpp", '#include "melodex/melodex.h"\n#include <cstdio>\n')
    write(root, "src/melodex/melodex.h", "#pragma once\n")
    layout = "\n".join(f"- `src/{name}/`: {what}." for name, what in check_layers.LAYERS + check_layers.APART)
    write(root, "README.md", f"# Fixture\n\n## Layout\n\n{layout}\n\n## Other\n\n- `src/text/`: again.\n")


def run_check(root, readme=True):
    command = [sys.executable, "-B", CHECK, "--src", os.path.join(root, "src"),
               "--readme", os.path.join(root, "README.md") if readme else "none"]
    result = subprocess.run(command, capture_output=True, text=True)
    return result.returncode, result.stderr


# Each case: files written over the good tree, and the texts the check must
# print (empty: the tree must pass).
CASES = [
    ("good tree", {}, []),
    ("lower layer includes a higher one",
     {"src/platform/clock.cpp": '#include <ctime>\n\n#include "shell/log.h"\n'},
     ["src/platform/clock.cpp:3: platform/ includes shell/log.h, but shell/ is not below platform/"]),
    ("folder includes a sibling above it",
     {"src/config/area.cpp": '#include "outbound/flow_file.h"\n'},
     ["src/config/area.cpp:1: config/ includes outbound/flow_file.h, but outbound/ is not below config/"]),
    ("the toolkit may not include the shell",
     {"src/tui/view.h": '#pragma once\n#include "text/error.h"\n#include "shell/log.h"\n'},
     ["src/tui/view.h:3: tui/ includes shell/log.h"]),
    ("the apart folder includes nothing of the others",
     {"src/melodex/melodex.cpp": '#include "text/error.h"\n'},
     ["src/melodex/melodex.cpp:1: melodex/ includes text/error.h"]),
    ("nothing includes the apart folder",
     {"src/app/run.cpp": '#include "melodex/melodex.h"\n'},
     ["src/app/run.cpp:1: app/ includes melodex/melodex.h"]),
    ("a test helper is not for production code",
     {"src/config/config.cpp": '#include "gen/gen_test_support.h"\n'},
     ["src/config/config.cpp:1: config/ includes gen/gen_test_support.h"]),
    ("a test may include only helpers from above",
     {"src/config/area_test.cpp": '#include "gen/gen_run.h"\n'},
     ["src/config/area_test.cpp:1: config/ includes gen/gen_run.h"]),
    ("a folder of no layer",
     {"src/extra/thing.cpp": "\n"},
     ["src/extra: folder is not in the layer list"]),
    ("an include spaced out, in a nested folder",
     {"src/shell/deep/inner.cpp": '  #  include "app/main.h"\n'},
     ["src/shell/deep/inner.cpp:1: shell/ includes app/main.h"]),
]


def check_cases():
    failures = []
    for title, files, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            good_tree(root)
            for path, text in files.items():
                write(root, path, text)
            code, output = run_check(root, readme=False)
            want_code = 1 if expected else 0
            if code != want_code:
                failures.append(f"{title}: exit code {code}, expected {want_code}; output:\n{output}")
            for text in expected:
                if text not in output:
                    failures.append(f"{title}: output lacks {text!r}; output:\n{output}")
    return failures


def check_readme_order():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        good_tree(root)
        code, output = run_check(root)
        if code != 0:
            failures.append(f"README in order: exit code {code}; output:\n{output}")
        with open(os.path.join(root, "README.md"), encoding="utf-8") as text:
            readme = text.read()
        swapped = readme.replace("`src/ftn/`", "`src/TMP/`").replace("`src/config/`", "`src/ftn/`").replace("`src/TMP/`", "`src/config/`")
        write(root, "README.md", swapped)
        code, output = run_check(root)
        if code != 1 or "Layout lists text platform tui shell config ftn" not in output:
            failures.append(f"README out of order: exit code {code}; output:\n{output}")
    return failures


def main():
    failures = check_cases() + check_readme_order()
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(CASES) + 2} checks, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
