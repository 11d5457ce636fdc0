#!/usr/bin/env python3
"""The GEN run on a synthetic base, against the work it must do.

Generates a base of AREAS areas holding FILES files in all (default 200 and
100,000): two thirds listed in the areas' files.bbs with one to three
description lines, in shuffled order, one third new (on disk only, with
random names, so that sorted inserts land all over the lists). A quarter of
the areas are unsorted, so their lookups go by name through the whole list.

Two runs are measured, each on a fresh copy for every timing:

  first   the base as generated: a third of its files are new;
  second  the base as a first GEN left it: nothing is new (the hourly cron
          run, the most common one).

For each run it times `arbolet GEN` against

  floor     bench/gen_floor.c on the same copy: the system calls GEN must
            make (the walk with a stat per file, every files.bbs read, the
            changed lists written back through synced temporary files, a
            utimensat and a log line per new file, and every other file GEN
            wrote in that run with GEN's byte count), and no other work;
  find+cat  find AREAS -type f -printf '%s %T@ %p\\n' and cat of every
            files.bbs, as a figure of the bare walk.

and does the same on a base twice the size (twice the files in each area).
Each figure is the best of RUNS. Peak memory is the child's maximum resident
set size (getrusage of the waited child).

Goals: GEN at most 1.2 times the floor in each run; twice the base at most
2.1 times the time; peak memory at most 1 KB per file.

    bench/gen.py [--files N] [--areas N] [--runs N] [--build DIR] [--work DIR]
                 [--steps] [--keep]

--steps adds the time of the first run with the list and report steps
switched off one by one (scan and write-back only; with the all-files list;
with the new-files list; with everything), to show where the time goes.
Builds the program in build-bench (Release, without tests) unless --build
names a build directory that has bin/arbolet; the floor is compiled into the
work directory with cc -O2.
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


def timed(command, env=None, cwd=None, output=None):
    """Wall time and peak resident set size (KB) of a command; its standard
    output (a line or two at most) goes to the list `output` when given."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL if output is None else subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if output is not None:
        output.append(process.stdout.read().decode(errors="replace").strip())
        process.stdout.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    return elapsed, usage.ru_maxrss, process.returncode


def find_cat(home):
    areas = os.path.join(home, "areas")
    lists = sorted(os.path.join(areas, d, "files.bbs") for d in os.listdir(areas))
    t1, _, _ = timed(["find", areas, "-type", "f", "-printf", "%s %T@ %p\\n"])
    t2, _, _ = timed(["cat", *lists])
    return t1 + t2


def fresh_copy(source, work, overrides=None):
    """A copy of the base at `work` whose configuration and area control file
    name the copy's directories (the base names them in full: without this
    every run would scan and change `source`), synced to the disk so that
    the syncs of the timed program do not wait for the copy's write-back."""
    if os.path.exists(work):
        shutil.rmtree(work)
    shutil.copytree(source, work, symlinks=True)
    for name in ("arbolet.Cfg", "FileArea.Ctl"):
        path = os.path.join(work, name)
        with open(path, "rb") as f:
            text = f.read().decode("cp866").replace(source + "/", work + "/")
        if name == "arbolet.Cfg":
            for key, value in (overrides or {}).items():
                lines = text.split("\r\n")
                lines = [("%-16s %s" % (key, value)) if l.split(" ", 1)[0] == key else l for l in lines]
                text = "\r\n".join(lines)
        with open(path, "wb") as f:
            f.write(text.encode("cp866"))
    os.sync()
    # The page cache is warm for every program timed on the copy.
    return find_cat(work)


def output_files(home):
    """Identity of the files GEN may write besides the lists: those beside
    the configuration and in the inbound directory."""
    found = {}
    for directory in (home, os.path.join(home, "inbound")):
        for name in os.listdir(directory):
            path = os.path.join(directory, name)
            if name != "arbolet.Log" and os.path.isfile(path):
                st = os.stat(path)
                found[os.path.relpath(path, home)] = (st.st_ino, st.st_mtime_ns, st.st_size)
    return found


def gen(source, work, bin_dir, overrides=None):
    """One GEN on a fresh copy of `source`: (seconds, peak KB, find+cat
    seconds, [(file, bytes)] that GEN wrote besides the lists)."""
    walk = fresh_copy(source, work, overrides)
    before = output_files(work)
    env = dict(os.environ, ARBOLET_HOME=work, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("TERM", None)
    seconds, peak, code = timed([os.path.join(bin_dir, "arbolet"), "GEN"], env=env, cwd=work)
    with open(os.path.join(work, "arbolet.Log"), "rb") as f:
        errors = [l for l in f.read().decode("cp866").split("\r\n") if l.startswith("!")]
    if code not in (0, 1) or errors:
        sys.exit("GEN failed with %d: %s" % (code, errors[:5]))
    after = output_files(work)
    written = [(name, identity[2]) for name, identity in sorted(after.items())
               if before.get(name, (None, None))[:2] != identity[:2]]
    return seconds, peak, walk, written


def floor(source, work, floor_program, written):
    """The floor on a fresh copy of `source`: (seconds, its summary)."""
    fresh_copy(source, work)
    command = [floor_program, work]
    for name, size in written:
        command += [os.path.join(work, name), str(size)]
    output = []
    seconds, _, code = timed(command, output=output)
    if code != 0:
        sys.exit("gen_floor failed with %d" % code)
    return seconds, output[0]


def second_base(pristine, path, bin_dir):
    """The base as a first GEN left it."""
    if not os.path.exists(path):
        gen(pristine, path + ".tmp", bin_dir)
        os.rename(path + ".tmp", path)
        for name in ("arbolet.Cfg", "FileArea.Ctl"):
            file = os.path.join(path, name)
            with open(file, "rb") as f:
                text = f.read().decode("cp866").replace(path + ".tmp/", path + "/")
            with open(file, "wb") as f:
                f.write(text.encode("cp866"))
        os.remove(os.path.join(path, "arbolet.Log"))
    return path


def measure_run(label, source, files, args, bin_dir, floor_program):
    work = os.path.join(args.work, "run")
    walks, gens, peaks, floors = [], [], [], []
    summary = ""
    for _ in range(args.runs):
        seconds, peak, walk, written = gen(source, work, bin_dir)
        gens.append(seconds)
        peaks.append(peak)
        walks.append(walk)
        seconds, summary = floor(source, work, floor_program, written)
        floors.append(seconds)
    figures = {"files": files, "walk": min(walks), "floor": min(floors), "gen": min(gens), "peak_kb": max(peaks)}
    print("%-7s %7d files  find+cat %6.3f s  floor %6.3f s  GEN %6.3f s  peak %7d KB = %4.0f bytes/file"
          "  (floor: %s)"
          % (label, files, figures["walk"], figures["floor"], figures["gen"], figures["peak_kb"],
             figures["peak_kb"] * 1024 / files, summary))
    print("%-7s GEN / floor %.2f   GEN / find+cat %.2f" % (label, figures["gen"] / figures["floor"],
                                                           figures["gen"] / figures["walk"]))
    return figures


def measure(label, files, args, bin_dir, floor_program):
    pristine = os.path.join(args.work, "base-%d" % files)
    if not os.path.exists(pristine):
        t0 = time.time()
        generate(pristine, bin_dir, args.areas, files, seed=files)
        print("  generated %d files in %d areas in %.1f s" % (files, args.areas, time.time() - t0))
    second = second_base(pristine, pristine + "-second", bin_dir)
    print("%s base, %d files in %d areas, best of %d:" % (label, files, args.areas, args.runs))
    first = measure_run("first", pristine, files, args, bin_dir, floor_program)
    again = measure_run("second", second, files, args, bin_dir, floor_program)
    if args.steps:
        work = os.path.join(args.work, "run")
        variants = [
            ("scan, lists written", {"BuildAllList": "No", "BuildNewList": "No", "BuildNewRep": "No", "FreqDirList": ""}),
            ("+ all-files list", {"BuildNewList": "No", "BuildNewRep": "No", "FreqDirList": ""}),
            ("+ new-files list", {"BuildNewRep": "No", "FreqDirList": ""}),
            ("+ report", {"FreqDirList": ""}),
        ]
        for name, overrides in variants:
            best = min(gen(pristine, work, bin_dir, overrides)[0] for _ in range(args.runs))
            print("    first run, %-22s %7.3f s" % (name, best))
    return first, again


def build_floor(work):
    program = os.path.join(work, "gen_floor")
    subprocess.run(["cc", "-O2", "-o", program, os.path.join(ROOT, "bench", "gen_floor.c")], check=True)
    return program


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--files", type=int, default=100000)
    parser.add_argument("--areas", type=int, default=200)
    parser.add_argument("--runs", type=int, default=5)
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
    os.makedirs(args.work, exist_ok=True)
    try:
        floor_program = build_floor(args.work)
        one = measure("base", args.files, args, bin_dir, floor_program)
        two = measure("twice", 2 * args.files, args, bin_dir, floor_program)
    finally:
        if made_work and not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)
    ratios = [run["gen"] / run["floor"] for run in one]
    growth = [b["gen"] / a["gen"] for a, b in zip(one, two)]
    per_file = max(run["peak_kb"] * 1024 / run["files"] for run in one + two)
    print("GEN / floor %.2f and %.2f (goal at most 1.2), twice the base %.2f and %.2f times the time "
          "(goal at most 2.1), peak %.0f bytes per file (goal at most 1024)"
          % (ratios[0], ratios[1], growth[0], growth[1], per_file))
    return 0 if max(ratios) <= 1.2 and max(growth) <= 2.1 and per_file <= 1024 else 1


if __name__ == "__main__":
    sys.exit(main())
