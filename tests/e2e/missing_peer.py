#!/usr/bin/env python3
"""A test that misses a peer tool is skipped, never passed, and still runs
the steps that need no peer; under CI it fails.

Each case runs one of the e2e scripts with some peers hidden from PATH (a
directory of links to everything else on PATH): once as on a developer's
machine, where it must exit with the skip code after running and passing
the steps it can, and once with CI=true, where it must fail and say why.
"""

import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from checks import Checks
from peers import SKIPPED

HERE = os.path.dirname(os.path.abspath(__file__))

# script, the peers hidden from it, lines its output must hold: the skips
# and the steps that need none of the hidden peers
CASES = [
    ("gen_run.py", ("arj", "crashmail"), [
        "SKIPPED: the checks on an arj archive (arj not installed)",
        "SKIPPED: tossing the reports with crashmail (crashmail not installed)",
        "-- first_run", "-- no_reports", "-- replaced_files", "-- update_and_force", "-- no_scan",
        "-- read_only", "-- touch_new_off", "-- drop_missing",
    ]),
    ("gen_interrupted_replacement.py", ("strace",), [
        "error: the run that ends early exits with 2",
        "SKIPPED: the runs killed at each rename (strace not installed)",
    ]),
    ("melodex_mp3.py", ("lame",), [
        "SKIPPED: the files encoded by lame (lame not installed)",
    ]),
    ("ftn_crashmail.py", ("crashmail", "crashwrite"), [
        "SKIPPED: every step (each runs crashmail) (crashmail, crashwrite not installed)",
    ]),
    ("ftn_gen_report.py", ("crashmail",), [
        "SKIPPED: tossing the report with crashmail (crashmail not installed)",
    ]),
    ("shell_failures.py", ("strace",), [
        "SKIPPED: writes that fail with a full disk (strace not installed)",
        "SKIPPED: concurrent runs with removal slowed down (they run at full speed) (strace not installed)",
    ]),
    ("gen_web_page.py", ("chromium", "tidy"), [
        "SKIPPED: the pages in a browser (chromium not installed)",
        "SKIPPED: the pages checked as HTML (tidy not installed)",
        "-- the hostile node", "-- the page that cannot be written", "-- another page script",
    ]),
    ("robots_afix.py", ("crashmail", "crashwrite"), [
        "SKIPPED: every step (the requests are tossed by crashmail) (crashmail, crashwrite not installed)",
    ]),
    ("robots_afix_killed.py", ("strace",), [
        "SKIPPED: the runs killed at each file put in place (strace not installed)",
    ]),
    ("robots_find.py", ("crashmail",), [
        "SKIPPED: tossing the answers with crashmail (crashmail not installed)",
    ]),
    ("demo_script.py", ("arj", "lame"), [
        "SKIPPED: the demo (arj, lame not installed)",
    ]),
    ("tic_run.py", ("crashmail",), [
        "SKIPPED: every step (the notices are tossed by crashmail) (crashmail not installed)",
    ]),
    ("gen_intake.py", ("lha",), [
        "SKIPPED: lzh_archives (lha not installed)",
        "-- links_and_special_outputs", "-- big_files_counters_and_library", "-- long_names_announced",
    ]),
    ("melodex_gen.py", ("lame",), [
        "SKIPPED: every step (the MP3s are encoded by lame) (lame not installed)",
    ]),
    ("ui_screen.py", ("tmux",), [
        "SKIPPED: every step (each runs arbolet in tmux) (tmux not installed)",
    ]),
]

check = Checks()


def path_without(tools, root):
    """A directory of links to every program on PATH but `tools`, the first
    of each name as PATH finds it."""
    directory = tempfile.mkdtemp(prefix="path-", dir=root)
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            link = os.path.join(directory, name)
            if name not in tools and not os.path.lexists(link):
                os.symlink(os.path.join(folder, name), link)
    return directory


def run(script, path, ci):
    environment = {k: v for k, v in os.environ.items() if k != "CI"}
    environment["PATH"] = path
    if ci:
        environment["CI"] = "true"
    result = subprocess.run([sys.executable, "-B", os.path.join(HERE, script)], cwd=HERE, env=environment,
                            stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
    return result.returncode, result.stdout.decode("utf-8", "replace") + result.stderr.decode("utf-8", "replace")


def judge(script, hidden, lines, ci, code, output):
    label = "%s without %s%s" % (script, ", ".join(hidden), " under CI" if ci else "")
    printed = output.splitlines()
    expected_code = 1 if ci else SKIPPED
    good = check(code == expected_code, "%s: exit code %d, expected %d" % (label, code, expected_code))
    for line in lines:
        good &= check(line in printed, "%s: prints %r" % (label, line))
    good &= check(not any(l.startswith("FAIL:") for l in printed if "under CI" not in l),
                  "%s: every check that ran passed" % label)
    if ci:
        good &= check(any(l.startswith("FAIL: under CI every peer is installed, but not here: ") for l in printed),
                      "%s: says that a peer is missing" % label)
    if not good:
        print("--- output of %s\n%s" % (label, output))


def main():
    with tempfile.TemporaryDirectory(prefix="arbolet-missing-peer-") as root:
        paths = {script: path_without(hidden, root) for script, hidden, _ in CASES}
        runs = [(script, hidden, lines, ci, paths[script]) for script, hidden, lines in CASES for ci in (False, True)]
        with ThreadPoolExecutor(len(runs)) as pool:
            results = list(pool.map(lambda r: run(r[0], r[4], r[3]), runs))
    for (script, hidden, lines, ci, _), (code, output) in zip(runs, results):
        judge(script, hidden, lines, ci, code, output)
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
