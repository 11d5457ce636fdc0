#!/usr/bin/env python3
"""The GEN run on a synthetic base, against the plain tools.

Generates a base of AREAS areas holding FILES files in all (default 200 and
100,000): two thirds listed in the areas' files.bbs with one to three
description lines, in shuffled order, one third new (on disk only, with
random names, so that sorted inserts land all over the lists). A quarter of
the areas are unsorted, so their lookups go by name through the whole list.
Then, on a fresh copy of the base for each run, it times `arbolet GEN`
against the baseline

    find AREAS -type f -printf '%s %T@ %p\\n' >/dev/null
    cat AREAS/*/files.bbs >/dev/null

and does the same on a base twice the size (twice the files in each area).
Each figure is the best of RUNS. Peak memory is the child's maximum resident
set size (getrusage of the waited child).

Goals: GEN at most 3 times the baseline; twice the base at most 2.2 times the
time; peak memory below 2 KB per file.

    bench/gen.py [--files N] [--areas N] [--runs N] [--build DIR] [--work DIR]
                 [--steps]

--steps adds the time of GEN with the list and report steps switched off one
by one (scan and write-back only; with the all-files list; with the new-files
list; with everything), to show where the time goes. Builds the program in
build-bench (Release, without tests) unless --build names a build directory
that has bin/arbolet.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = ("AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr")
# No Archive or Fetch line and no archive-library format matches these, so a
# new file gets the default description: the figures are those of the scan,
# the lists and the reports, not of unpacking archives.
EXTENSIONS = (".txt", ".exe", ".doc", ".pdf", ".gif", ".nfo")
WORDS = ("утилита архиватор для DOS и Windows версия обновление патч драйвер игра музыка текст "
         "документация программа сборник коллекция исходники freeware shareware demo full").split()


def build(directory, given):
    """A Release build without tests; a build directory named on the command
    line is taken as it is when it has the program."""
    if given and os.path.exists(os.path.join(directory, "bin", "arbolet")):
        return
    subprocess.run(["cmake", "-S", ROOT, "-B", directory, "-DCMAKE_BUILD_TYPE=Release", "-DARBOLET_TESTS=OFF"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", directory, "-j8"], check=True, stdout=subprocess.DEVNULL)


def ftn_date(seconds):
    return time.strftime("%d %b %y  %H:%M:%S", time.localtime(seconds))


def write(path, text):
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp866"))


def generate(home, bin_dir, areas, files, seed, config_overrides=None, new_every=3):
    """A program directory with a configuration, an area control file, the
    scripts and `areas` area directories holding `files` files in all."""
    rng = random.Random(seed)
    os.makedirs(home)
    shutil.copy(os.path.join(bin_dir, "arbolet.Res"), home)
    for d in ("inbound", "outbound", "netmail"):
        os.makedirs(os.path.join(home, d))
    for name in SCRIPTS:
        source = os.path.join(bin_dir, name)
        if os.path.exists(source):
            shutil.copy(source, home)
        else:
            write(os.path.join(home, name),
                  "//AreaLoop\n'Область ' + AreaName\n//FileLoop\n//If NOT AloneCmt\n"
                  "Pad(FileName, 13) + FileComment()\n//EndIf\n//EndFileLoop\n//EndAreaLoop\n")
    keys = {
        "FileNameApi": "0", "Formatting": "0", "Sorted": "Yes", "DropMissing": "Yes", "TouchNew": "Yes",
        "KeepOldCmt": "No", "NewFilesAge": "10", "BAK_Level": "0", "ScanNewFiles": "Yes",
        "BuildAllList": "Yes", "BuildNewList": "Yes", "BuildNewRep": "Yes",
        "FreqDirList": home + "/freq.dir",
    }
    keys.update(config_overrides or {})
    sections = {
        "System": ["FileNameApi"],
        "Files.Bbs": ["Formatting", "Sorted", "DropMissing", "TouchNew", "KeepOldCmt", "NewFilesAge", "BAK_Level"],
        "FileList": ["ScanNewFiles", "BuildAllList", "BuildNewList", "BuildNewRep", "FreqDirList"],
    }
    config = []
    for section, names in sections.items():
        config.append("[%s]" % section)
        config += ["%-16s %s" % (k, keys[k]) for k in names if keys.get(k, "") != ""]
        if section == "FileList":
            config += ["FileAreaCtl      FileArea.Ctl", "AllFilesList     %s/AllFiles.Txt" % home,
                       "NewFilesList     %s/NewFiles.Txt" % home, "AllFilesScript   AllFiles.Scr",
                       "NewFilesScript   NewFiles.Scr"]
    config += ["[DIZ]", "FILE_ID.DIZ", "[Exclude]", "files.bbs",
               "[FTN]", "PrimaryAddr      2:5020/1", "RobotAddr        2:5020/1.5",
               "Inbound          %s/inbound" % home, "PktPassword      PASSW",
               "[Poster]", "Netmail, Arbolet, 2:5020/1.5, Sysop, 2:5020/1, New files, 'NewRep.Scr'"]
    write(os.path.join(home, "arbolet.Cfg"), "\n".join(config) + "\n")

    now = int(time.time())
    old = now - 30 * 86400
    control = []
    names = set()
    per_area = [files // areas + (1 if i < files % areas else 0) for i in range(areas)]
    for a, count in enumerate(per_area):
        directory = os.path.join(home, "areas", "a%03d" % a)
        os.makedirs(directory)
        control += [";", "[FileArea]", "Name                'Область %03d'" % a,
                    "DLPath              %s/" % directory, "FileList            %s/files.bbs" % directory,
                    "Group               G%d" % (a % 7), "LastScan            '%s'" % ftn_date(now - 86400)]
        if a % 4 == 3:
            control.append("Sorted              No")
        listed = []
        for i in range(count):
            while True:
                name = "".join(rng.choice("abcdefghijklmnopqrstuvwxyz0123456789") for _ in range(8))
                name += rng.choice(EXTENSIONS)
                if name not in names:
                    break
            names.add(name)
            path = os.path.join(directory, name)
            with open(path, "wb") as f:
                f.write(b"x" * rng.randrange(1, 200))
            os.utime(path, (old, old))
            if not new_every or i % new_every != new_every - 1:
                lines = [" ".join(rng.choice(WORDS) for _ in range(rng.randrange(3, 9)))
                         for _ in range(rng.randrange(1, 4))]
                listed.append("%-12s %s\n" % (name.upper(), lines[0]) + "".join(" " * 13 + l + "\n" for l in lines[1:]))
        rng.shuffle(listed)
        write(os.path.join(directory, "files.bbs"), "".join(listed))
    write(os.path.join(home, "FileArea.Ctl"), "\n".join(control) + "\n")


def timed(command, env=None, cwd=None):
    """Wall time and peak resident set size (KB) of a command."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, usage.ru_maxrss, process.returncode


def baseline(home):
    areas = os.path.join(home, "areas")
    lists = sorted(os.path.join(areas, d, "files.bbs") for d in os.listdir(areas))
    t1, _, _ = timed(["find", areas, "-type", "f", "-printf", "%s %T@ %p\\n"])
    t2, _, _ = timed(["cat", *lists])
    return t1 + t2


def gen(pristine, work, bin_dir, overrides=None):
    """One GEN on a fresh copy of the base: (seconds, peak KB, exit code)."""
    if os.path.exists(work):
        shutil.rmtree(work)
    shutil.copytree(pristine, work, symlinks=True)
    # The base names its directories in full: the copy's must name the copy,
    # or every run would scan (and change) the pristine base.
    for name in ("arbolet.Cfg", "FileArea.Ctl"):
        path = os.path.join(work, name)
        with open(path, "rb") as f:
            text = f.read().decode("cp866").replace(pristine + "/", work + "/")
        if name == "arbolet.Cfg":
            for key, value in (overrides or {}).items():
                lines = text.split("\r\n")
                lines = [("%-16s %s" % (key, value)) if l.split(" ", 1)[0] == key else l for l in lines]
                text = "\r\n".join(lines)
        with open(path, "wb") as f:
            f.write(text.encode("cp866"))
    env = dict(os.environ, ARBOLET_HOME=work, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("TERM", None)
    # The copy goes to the disk first, so that GEN's own syncs do not wait
    # for the write-back of the copy; it stays in the page cache like the
    # baseline's files.
    os.sync()
    baseline(work)
    seconds, peak, code = timed([os.path.join(bin_dir, "arbolet"), "GEN"], env=env, cwd=work)
    with open(os.path.join(work, "arbolet.Log"), "rb") as f:
        errors = [l for l in f.read().decode("cp866").split("\r\n") if l.startswith("!")]
    if code not in (0, 1) or errors:
        sys.exit("GEN failed with %d: %s" % (code, errors[:5]))
    return seconds, peak, code


def measure(label, files, args, bin_dir):
    pristine = os.path.join(args.work, "base-%d" % files)
    work = os.path.join(args.work, "run")
    if not os.path.exists(pristine):
        t0 = time.time()
        generate(pristine, bin_dir, args.areas, files, seed=files)
        print("  generated %d files in %d areas in %.1f s" % (files, args.areas, time.time() - t0))
    base_times, gen_times, peaks = [], [], []
    for _ in range(args.runs):
        seconds, peak, code = gen(pristine, work, bin_dir)
        gen_times.append(seconds)
        peaks.append(peak)
        base_times.append(baseline(work))
    figures = {"files": files, "baseline": min(base_times), "gen": min(gen_times), "peak_kb": max(peaks)}
    print("%-10s %8d files  baseline %7.3f s  GEN %7.3f s  ratio %5.2f  peak %7d KB = %5.0f bytes/file"
          % (label, files, figures["baseline"], figures["gen"], figures["gen"] / figures["baseline"],
             figures["peak_kb"], figures["peak_kb"] * 1024 / files))
    if args.steps:
        variants = [
            ("scan, lists written", {"BuildAllList": "No", "BuildNewList": "No", "BuildNewRep": "No", "FreqDirList": ""}),
            ("+ all-files list", {"BuildNewList": "No", "BuildNewRep": "No", "FreqDirList": ""}),
            ("+ new-files list", {"BuildNewRep": "No", "FreqDirList": ""}),
            ("+ report", {"FreqDirList": ""}),
        ]
        for name, overrides in variants:
            best = min(gen(pristine, work, bin_dir, overrides)[0] for _ in range(args.runs))
            print("    %-22s %7.3f s" % (name, best))
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--areas", type=int, default=200)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default=None)
    parser.add_argument("--work", default=None)
    parser.add_argument("--steps", action="store_true")
    parser.add_argument("--keep", action="store_true", help="keep the generated bases")
    args = parser.parse_args()
    given = args.build is not None
    if not given:
        args.build = os.path.join(ROOT, "build-bench")
    args.build = os.path.abspath(args.build)
    build(args.build, given)
    bin_dir = os.path.join(args.build, "bin")
    made_work = args.work is None
    if made_work:
        args.work = tempfile.mkdtemp(prefix="arbolet-bench-gen-")
    args.work = os.path.abspath(args.work)
    try:
        one = measure("base", args.files, args, bin_dir)
        two = measure("twice", 2 * args.files, args, bin_dir)
    finally:
        if made_work and not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)
    ratio = one["gen"] / one["baseline"]
    growth = two["gen"] / one["gen"]
    per_file = max(one["peak_kb"] * 1024 / one["files"], two["peak_kb"] * 1024 / two["files"])
    print("GEN / baseline %.2f (goal at most 3), twice the base %.2f times the time (goal at most 2.2), "
          "peak %.0f bytes per file (goal below 2048)" % (ratio, growth, per_file))
    return 0 if ratio <= 3 and growth <= 2.2 and per_file < 2048 else 1


if __name__ == "__main__":
    sys.exit(main())
