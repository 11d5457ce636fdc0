"""A catalogue text missing outside the batch guard, seen from outside.

A resource file that lacks text 505 (or holds it empty) stops every batch
run with "Fatal error: no string resource, id=505" and exit code 1, since the
status text of the batch run is fetched before any mode runs; the complete
catalogue runs the same batch run to its end.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from checks import Checks

BIN_DIR = os.environ["ARBOLET_BIN_DIR"]
PROGRAM = os.path.join(BIN_DIR, "arbolet")
BUILT_RESOURCES = os.path.join(BIN_DIR, "arbolet.Res")

check = Checks()


def run(home, *words):
    environment = dict(os.environ, ARBOLET_HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    environment.pop("TERM", None)
    result = subprocess.run([PROGRAM, *words], cwd=home, env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace").splitlines()


def write_catalogue_without_505(home, replacement):
    with open(BUILT_RESOURCES, "rb") as source:
        lines = source.read().split(b"\n")
    kept = [line for line in lines if not line.startswith(b"505 =")]
    check(len(kept) == len(lines) - 1, "the built catalogue has one line of text 505")
    if replacement is not None:
        kept.insert(kept.index(b"[STRLIST]") + 1, replacement)
    with open(os.path.join(home, "arbolet.Res"), "wb") as target:
        target.write(b"\n".join(kept))


def batch_run_without_505(home, replacement, label):
    write_catalogue_without_505(home, replacement)
    open(os.path.join(home, "arbolet.Cfg"), "wb").close()
    code, lines = run(home, "AFIX")
    check(code == 2, "%s: exit code %d, expected 2" % (label, code))
    check("Fatal error: no string resource, id=505" in lines,
          "%s: fatal line printed, got %r" % (label, lines))
    check(not os.path.exists(os.path.join(home, "Arbolet.Bsy")), "%s: busy flag left behind" % label)


def complete_catalogue(home):
    shutil.copyfile(BUILT_RESOURCES, os.path.join(home, "arbolet.Res"))
    open(os.path.join(home, "arbolet.Cfg"), "wb").close()
    code, lines = run(home, "AFIX")
    check(code == 0, "complete catalogue: exit code %d, expected 0 (%r)" % (code, lines))
    check(not any("Fatal error" in line for line in lines), "complete catalogue: %r" % lines)


def main():
    if not os.path.exists(PROGRAM):
        print("FAIL: %s was not built" % PROGRAM)
        return 1
    cases = [
        (batch_run_without_505, (None, "no text 505")),
        (batch_run_without_505, (b"505 =", "empty text 505")),
        (batch_run_without_505, (b'505 = ""', "quoted empty text 505")),
        (complete_catalogue, ()),
    ]
    for case, arguments in cases:
        with tempfile.TemporaryDirectory(prefix="arbolet-catalogue-") as home:
            case(home, *arguments)
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
