#!/usr/bin/env python3
"""The FIND run on a synthetic base of many files.

Generates the base of bench/gen.py (AREAS areas holding FILES files in all,
default 200 and 100,000, every file listed with one to three description
lines) with a finder definition for netmail and the default Finder.Scr.
Then, for each kind of request below, it puts a packet holding that one
request into the inbound and times `arbolet FIND` (the whole run: the
configuration, the area control file and every list read, the search, the
disk looked up for each match, the answer written by the script):

    nothing       *.NOSUCH: no file matches; the time of reading the base
    forty stars   forty "*": every file matches
    everything    "*": every file matches
    terms         the subject full of wildcard terms (78 of them, none twice)
    phrase        a quoted phrase that some descriptions hold (1,854)

Each figure is the best of RUNS; peak memory is the child's maximum resident
set size. Goal: the forty-star and the match-everything requests answered
in under a second, each with one answer of at most 50 files.

    bench/find.py [--files N] [--areas N] [--runs N] [--build DIR] [--work DIR]

Builds the program in build-bench (Release, without tests) unless --build
names a build directory that has bin/arbolet.
"""

import argparse
import os
import re
import shutil
import struct
import sys
import tempfile
import time

from gen import ROOT, build, generate, timed

REQUESTS = [
    ("nothing", "*.NOSUCH"),
    ("forty stars", "*" * 40),
    ("everything", "*"),
    ("terms", " ".join([p % c for p in ("?%s", "*%s", "%s*") for c in "qwxzjkvbpygfmwulcdrhsnioate"])[:254]),
    ("phrase", '"для DOS"'),
]


# A file's line in the answer: the base's names are eight letters or digits
# and an extension, listed in capitals.
FILE_LINE = re.compile(rb"^[A-Z0-9]{8}\.[A-Z]{3} ")


def packet(subject):
    """A type-2 packet from 2:5020/2 to the node holding one netmail to the
    finder."""
    header = bytearray(58)
    struct.pack_into("<6H", header, 0, 2, 1, 2026, 11, 22, 12)
    struct.pack_into("<2H", header, 18, 2, 5020)
    struct.pack_into("<H", header, 22, 5020)
    struct.pack_into("<2H", header, 34, 2, 2)
    struct.pack_into("<2H", header, 46, 2, 2)
    message = struct.pack("<7H", 2, 2, 1, 5020, 5020, 0, 0)
    message += b"22 Dec 26  12:00:00\0Finder\0Vasya Pupkin\0" + subject.encode("cp866") + b"\0"
    message += b"\x01INTL 2:5020/1 2:5020/2\r\x01MSGID: 2:5020/2 12345678\rPlease.\r\0"
    return bytes(header) + message + b"\0\0"


def prepare(home):
    """The base of gen.py with the finder's lines and the default script."""
    with open(os.path.join(home, "arbolet.Cfg"), "ab") as f:
        f.write(b"[Finder]\r\nRobot Finder\r\nArea Netmail, File Finder, 2:5020/1.5\r\n")


def find(home, bin_dir, subject):
    inbound = os.path.join(home, "inbound")
    shutil.rmtree(inbound)
    os.makedirs(inbound)
    with open(os.path.join(inbound, "00000001.pkt"), "wb") as f:
        f.write(packet(subject))
    env = dict(os.environ, ARBOLET_HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("TERM", None)
    seconds, peak, code = timed([os.path.join(bin_dir, "arbolet"), "FIND"], env=env, cwd=home)
    if code != 0:
        sys.exit("FIND failed with %d" % code)
    answers = [n for n in os.listdir(inbound) if n != "00000001.pkt"]
    shown = 0
    for name in answers:
        with open(os.path.join(inbound, name), "rb") as f:
            shown += sum(1 for line in f.read().split(b"\r") if FILE_LINE.match(line))
    return seconds, peak, len(answers), shown


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--areas", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default=None)
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    given = args.build is not None
    args.build = os.path.abspath(args.build or os.path.join(ROOT, "build-bench"))
    build(args.build, given)
    bin_dir = os.path.join(args.build, "bin")
    work = os.path.abspath(args.work or tempfile.mkdtemp(prefix="arbolet-bench-find-"))
    home = os.path.join(work, "base")
    try:
        if not os.path.exists(home):
            t0 = time.time()
            generate(home, bin_dir, args.areas, args.files, seed=args.files, new_every=0)
            shutil.copy(os.path.join(bin_dir, "Finder.Scr"), home)
            prepare(home)
            print("  generated %d files in %d areas in %.1f s" % (args.files, args.areas, time.time() - t0))
        os.sync()
        figures = {}
        for label, subject in REQUESTS:
            runs = [find(home, bin_dir, subject) for _ in range(args.runs)]
            seconds = min(r[0] for r in runs)
            peak = max(r[1] for r in runs)
            answers, shown = runs[0][2], runs[0][3]
            figures[label] = (seconds, answers, shown)
            print("%-12s %8d files  FIND %7.3f s  peak %7d KB  answers %d, files shown %d"
                  % (label, args.files, seconds, peak, answers, shown))
    finally:
        if args.work is None:
            shutil.rmtree(work, ignore_errors=True)
    met = all(figures[label][0] < 1.0 and figures[label][1] == 1 and figures[label][2] <= 50
              for label in ("forty stars", "everything"))
    print("forty stars %.3f s, everything %.3f s (goal under 1 s each, one answer of at most 50 files): %s"
          % (figures["forty stars"][0], figures["everything"][0], "met" if met else "MISSED"))
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
