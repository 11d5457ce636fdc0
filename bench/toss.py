#!/usr/bin/env python3
"""The TIC run on a big inbound, against `cat` of the same files.

Generates a node whose one area holds ENTRIES files (10,000 by default),
each described in its files.bbs, and an inbound of TICS TICs (1,000) from
the uplink, each with a file of SIZE bytes (1 MB) of random data, for an
echo that goes to three downlinks (crash, normal and hold flavour). Then, on
a fresh copy of the node for each run (hard links of the pristine one, so
that the inbound's files are in the page cache and nothing is copied), it
times `arbolet TIC` against the baseline

    cat INBOUND/*.zip >/dev/null

on the same files, warm as well. Each figure is the best of RUNS; peak
memory is the child's maximum resident set size.

Goal: the TIC run at most 1.5 times the baseline (the CRC pass reads each
byte once; moves within one file system are renames; the area's list is
written once; each downlink's flow file is written once).

    bench/toss.py [--tics N] [--size BYTES] [--entries N] [--runs N] [--build DIR] [--work DIR]

Builds the program in build-bench (Release, without tests) unless --build
names a build directory that has bin/arbolet.
"""

import argparse
import binascii
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOWNLINKS = ("2:5020/3, 'three', Crash", "2:5020/4, 'four', Normal", "2:5020/5, 'five', Hold")


def build(directory, given):
    if given and os.path.exists(os.path.join(directory, "bin", "arbolet")):
        return
    subprocess.run(["cmake", "-S", ROOT, "-B", directory, "-DCMAKE_BUILD_TYPE=Release", "-DARBOLET_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", directory, "-j8", "--target", "arbolet", "arbolet_resources"],
                   check=True, stdout=subprocess.DEVNULL)


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp866"))


def configure(home):
    """The configuration and the area control file of a node at `home`
    (written anew, so that a hard-linked copy never changes the pristine
    one)."""
    for name in ("arbolet.Cfg", "FileArea.Ctl"):
        if os.path.exists(os.path.join(home, name)):
            os.remove(os.path.join(home, name))
    write(os.path.join(home, "FileArea.Ctl"),
          f"[FileArea]\nName 'Soft'\nDLPath {home}/area/\nFileList {home}/area/files.bbs\n"
          "[FileEcho]\nEchoTag 'SOFT'\nArea 'Soft'\nState Alive\nUplink 2:5020/2\n"
          "Downlink 2:5020/2 2:5020/3 2:5020/4 2:5020/5\n")
    write(os.path.join(home, "arbolet.Cfg"), "\n".join([
        "[Files.Bbs]", "Sorted Yes", "Formatting 0",
        "[FileList]", f"FileAreaCtl {home}/FileArea.Ctl",
        "[FTN]", "PrimaryAddr 2:5020/1", "RobotAddr 2:5020/1", "UTC 3",
        f"Inbound {home}/in", f"Outbound {home}/out", f"Netmail {home}/netmail",
        "[FileEcho]", f"OutTicPath {home}/tic", f"BadTicPath {home}/bad", f"Passthrough {home}/pass",
        "HatchPw secret",
        "[Links]", "2:5020/2, 'up', Crash", *DOWNLINKS,
    ]) + "\n")


def generate(home, bin_dir, tics, size, entries, seed):
    rng = random.Random(seed)
    for d in ("in", "out", "tic", "bad", "pass", "netmail", "area"):
        os.makedirs(os.path.join(home, d))
    shutil.copy(os.path.join(bin_dir, "arbolet.Res"), home)
    listing = []
    for i in range(entries):
        name = "old%05d.zip" % i
        open(os.path.join(home, "area", name), "wb").close()
        listing.append("%-12s Old file number %d with a description line" % (name.upper(), i))
    rng.shuffle(listing)
    write(os.path.join(home, "area", "files.bbs"), "\n".join(listing) + "\n")
    start = time.time() - 3600
    for i in range(tics):
        name = "n%05d.zip" % i
        data = rng.randbytes(size)
        with open(os.path.join(home, "in", name), "wb") as f:
            f.write(data)
        tic = (f"Area SOFT\nFile {name}\nCRC {binascii.crc32(data):08X}\nDesc New file {i}\n"
               f"LDesc A second line of file {i}\nOrigin 2:5020/2\nFrom 2:5020/2\nTo 2:5020/1\n"
               "Path 2:5020/2 1000000000 Sun Sep 09 04:46:40 2001 UTC+3\nSeenby 2:5020/2\nPw up\n")
        path = os.path.join(home, "in", "%08x.tic" % (0x20000 + i))
        write(path, tic)
        os.utime(path, (start + i, start + i))


def timed(command, env=None):
    """Wall time and peak memory (KB) of one run of `command`."""
    t0 = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - t0
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise SystemExit(f"{command[0]} failed ({process.returncode})")
    return elapsed, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tics", type=int, default=1000)
    parser.add_argument("--size", type=int, default=1 << 20)
    parser.add_argument("--entries", type=int, default=10000)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    parser.add_argument("--work", default=None)
    args = parser.parse_args()
    build(args.build, "--build" in " ".join(sys.argv))
    bin_dir = os.path.join(args.build, "bin")
    work = tempfile.mkdtemp(prefix="arbolet-toss-", dir=args.work)
    try:
        pristine = os.path.join(work, "pristine")
        generate(pristine, bin_dir, args.tics, args.size, args.entries, 16)
        files = sorted(os.path.join(pristine, "in", n) for n in os.listdir(os.path.join(pristine, "in"))
                       if n.endswith(".zip"))
        baseline = min(timed(["cat", *files])[0] for _ in range(args.runs))
        best = None
        peak = 0
        for run in range(args.runs):
            home = os.path.join(work, "run%d" % run)
            subprocess.run(["cp", "-al", pristine, home], check=True)
            configure(home)
            env = dict(os.environ, ARBOLET_HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
            env.pop("TERM", None)
            elapsed, rss = timed([os.path.join(bin_dir, "arbolet"), "TIC"], env)
            left = [n for n in os.listdir(os.path.join(home, "in")) if n.endswith(".tic")]
            placed = len(os.listdir(os.path.join(home, "area"))) - 1
            if left or placed != args.entries + args.tics:
                raise SystemExit(f"run {run}: {len(left)} TICs left, {placed} files in the area")
            for flavour in ("139c0003.clo", "139c0004.flo", "139c0005.hlo"):
                with open(os.path.join(home, "out", flavour), "rb") as f:
                    if f.read().count(b"\r\n") != 2 * args.tics:
                        raise SystemExit(f"run {run}: {flavour} does not queue every file")
            best = elapsed if best is None else min(best, elapsed)
            peak = max(peak, rss)
            shutil.rmtree(home)
        total = args.tics * args.size
        print(f"{args.tics} TICs of {args.size} bytes ({total / 1e9:.2f} GB) into an area of {args.entries} entries, "
              f"3 downlinks, best of {args.runs}")
        print(f"  cat of the files  {baseline:.3f} s ({total / baseline / 1e9:.2f} GB/s)")
        print(f"  arbolet TIC       {best:.3f} s ({total / best / 1e9:.2f} GB/s), peak memory {peak / 1024:.1f} MB")
        ratio = best / baseline
        print(f"  ratio             {ratio:.2f} (goal: at most 1.5)")
        return 0 if ratio <= 1.5 else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
