#!/usr/bin/env python3
"""`arbolet GEN` killed with SIGKILL at random moments.

A base of four areas and a few hundred files (two thirds described in the
lists, one third new: zips with a FILE_ID.DIZ and plain files) is scanned
by GEN runs that are killed after a random delay, 50 times; between the
runs a few new files arrive. After every kill, every description list, the
area control file, the announcement store and every packet in the inbound
directory must be whole: the old file or a complete new one, never a torn
one, and no description that was there before may be gone. At the end one
GEN runs to completion: every file on disk has its entry, every entry its
right description.

A killed run leaves its busy flag behind, so the flag is removed before the
next run (a fresh flag would make the next run wait and give up).
"""

import os
import random
import signal
import struct
import subprocess
import sys
import time

from checks import Checks
from gen_support import (DAY, DEFAULT_DESCRIPTION, GenHome, diz, make_file, make_zip,
                         parse_area_control_file, parse_files_bbs, parse_store)

KILLS = 50
AREAS = 4
FILES_PER_AREA = 75

check = Checks()


class Base:
    def __init__(self, seed):
        self.random = random.Random(seed)
        self.home = GenHome()
        h = self.home
        h.keys["Files.Bbs"]["BAK_Level"] = "2"
        h.lists["Exclude"] = ["files.ba?"]
        h.lists["Poster"] = ["Netmail, Arbolet, 2:5020/1.5, Test Sysop, 2:5020/1, New files, 'NewRep.Scr'"]
        self.now = int(time.time())
        self.old = self.now - 30 * DAY
        self.dirs = []
        # name -> the description it must have: the lines of the list, the
        # archive's FILE_ID.DIZ, or the default
        self.expected = []
        self.listed = []  # the descriptions that were in the lists before any run
        for a in range(AREAS):
            directory = h.file("areas", "area%d" % a)
            self.dirs.append(directory)
            h.add_area("Область %d" % a, [directory], directory + "/files.bbs", LastScan=self.now - DAY)
            expected, listed, lines = {}, {}, []
            for i in range(FILES_PER_AREA):
                if i % 3:
                    name = "f%02d%03d.txt" % (a, i)
                    make_file(directory + "/" + name, "file %d %d\n" % (a, i), self.old)
                    description = ["Описание файла %s" % name.upper()]
                    if i % 5 == 0:
                        description.append("вторая строка %d" % i)
                    lines.append("%-12s %s" % (name.upper(), description[0]))
                    lines += [" " * 13 + extra for extra in description[1:]]
                    expected[name.upper()] = description
                    listed[name.upper()] = description
                else:
                    expected.update(self.new_file(directory, "n%02d%03d" % (a, i)))
            make_file(directory + "/files.bbs", "".join(l + "\r\n" for l in lines))
            self.expected.append(expected)
            self.listed.append(listed)
        self.arrivals = 0
        h.write_config()
        h.write_area_control_file()

    def new_file(self, directory, stem):
        """A new file, a zip every other time; returns its expected entry."""
        if self.random.random() < 0.5:
            name = stem + ".zip"
            make_zip(directory + "/" + name, [("FILE_ID.DIZ", diz("DIZ of " + name)), ("x.bin", os.urandom(300))],
                     self.old)
            return {name.upper(): ["DIZ of " + name]}
        name = stem + ".bin"
        make_file(directory + "/" + name, os.urandom(200), self.old)
        return {name.upper(): [DEFAULT_DESCRIPTION]}

    def arrive(self):
        """A few files arrive between two runs."""
        for _ in range(3):
            a = self.random.randrange(AREAS)
            self.arrivals += 1
            self.expected[a].update(self.new_file(self.dirs[a], "z%04d" % self.arrivals))

    def clear_busy_flag(self):
        flag = self.home.file("Arbolet.Bsy")
        if os.path.exists(flag):
            os.remove(flag)

    def start(self):
        return subprocess.Popen(self.home.gen_command(), cwd=self.home.path, env=self.home.environment(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- what must hold after any kill --------------------------------------

    def check_whole(self, when):
        h = self.home
        for a, directory in enumerate(self.dirs):
            path = directory + "/files.bbs"
            if not check(os.path.exists(path), "%s: the list of area %d exists" % (when, a)):
                continue
            with open(path, "rb") as f:
                data = f.read()
            try:
                entries = parse_files_bbs(data)
            except ValueError as e:
                check(False, "%s: the list of area %d is torn: %s" % (when, a, e))
                continue
            for name, description in self.listed[a].items():
                check(entries.get(name) == description, "%s: area %d keeps the description of %s: %s"
                      % (when, a, name, entries.get(name)))
            for name, lines in entries.items():
                if name in self.expected[a] and name not in self.listed[a]:
                    check(lines == self.expected[a][name], "%s: %s described whole: %s" % (when, name, lines))
                check(name in self.expected[a], "%s: area %d lists only its files, not %s" % (when, a, name))
        try:
            with open(h.file("FileArea.Ctl"), "rb") as f:
                areas = parse_area_control_file(f.read())
            check([a.get("Name") for a in areas] == [["'Область %d'" % i] for i in range(AREAS)],
                  "%s: the area control file holds every area: %s" % (when, [a.get("Name") for a in areas]))
            for area in areas:
                check(len(area.get("DLPath", [])) == 1 and len(area.get("FileList", [])) == 1,
                      "%s: an area record is whole: %s" % (when, area))
        except (OSError, ValueError) as e:
            check(False, "%s: the area control file is torn: %s" % (when, e))
        if os.path.exists(h.file("arbolet.Ann")):
            try:
                parse_store(h.read_bytes("arbolet.Ann"))
            except ValueError as e:
                check(False, "%s: the announcement store is torn: %s" % (when, e))
        for name in os.listdir(h.file("inbound")):
            path = h.file("inbound", name)
            if name.startswith("."):
                continue  # a killed run's unfinished packet, which no tosser takes
            check(name.endswith(".pkt"), "%s: only packets in the inbound: %s" % (when, name))
            with open(path, "rb") as f:
                check(packet_is_whole(f.read()), "%s: packet %s is whole" % (when, name))
            os.remove(path)

    def check_final(self):
        h = self.home
        for a, directory in enumerate(self.dirs):
            entries = parse_files_bbs(open(directory + "/files.bbs", "rb").read())
            on_disk = {n.upper() for n in os.listdir(directory)
                       if os.path.isfile(os.path.join(directory, n)) and not n.startswith(".")
                       and n.lower() != "files.bbs" and not n.upper().startswith("FILES.BA")}
            check(set(entries) == on_disk, "area %d lists every file on disk: missing %s, extra %s"
                  % (a, sorted(on_disk - set(entries)), sorted(set(entries) - on_disk)))
            for name, description in self.expected[a].items():
                check(entries.get(name) == description, "area %d: %s has %s, not %s"
                      % (a, name, description, entries.get(name)))
        store = {name for name, _, _ in parse_store(h.read_bytes("arbolet.Ann"))}
        new = {name[:12] for expected, listed in zip(self.expected, self.listed) for name in expected
               if name not in listed}
        check(new <= store, "every new file is recorded as announced: %s" % sorted(new - store)[:10])


def packet_is_whole(data):
    """A type-2 packet: the header, whole packed messages, the closing zero word."""
    at = 58
    try:
        while struct.unpack_from("<H", data, at)[0] == 2:
            at += 14
            for _ in range(5):
                at = data.index(b"\0", at) + 1
        return struct.unpack_from("<H", data, at)[0] == 0 and at + 2 == len(data)
    except (struct.error, ValueError):
        return False


def main():
    seed = int(os.environ.get("GEN_CRASH_SEED", time.time()))
    print("seed", seed)
    base = Base(seed)
    rng = random.Random(seed)
    kills = runs = 0
    estimate = None
    started = time.time()
    try:
        # One whole run on a copy first tells how long a run lasts.
        probe = base.start()
        t0 = time.time()
        probe.wait()
        estimate = time.time() - t0
        print("a whole GEN takes %.2f s" % estimate)
        if not check(probe.returncode in (0, 1), "the probe run ends normally: %d" % probe.returncode):
            return 1
        # The probe changed the base; start again from the state it left,
        # which is as good a start as any, and keep its descriptions as the
        # ones that must survive.
        base.check_whole("after the probe")
        for a, directory in enumerate(base.dirs):
            base.listed[a] = parse_files_bbs(open(directory + "/files.bbs", "rb").read())
        while kills < KILLS and runs < 4 * KILLS:
            base.arrive()
            base.clear_busy_flag()
            process = base.start()
            t0 = time.time()
            delay = rng.uniform(0, estimate * 1.1)
            while time.time() - t0 < delay and process.poll() is None:
                time.sleep(0.002)
            runs += 1
            if process.poll() is None:
                process.send_signal(signal.SIGKILL)
            process.wait()
            # A run may end on its own between the poll and the signal.
            killed = process.returncode == -signal.SIGKILL
            if killed:
                kills += 1
            else:
                estimate = max(0.05, time.time() - t0)
                check(process.returncode in (0, 1), "a run that ends by itself ends normally")
            base.check_whole("after run %d (%s after %.3f s)" % (runs, "killed" if killed else "ended", delay))
            if len(check.failures) > 20:
                break
        print("%d runs, %d killed, in %.1f s" % (runs, kills, time.time() - started))
        check(kills >= KILLS, "%d runs killed" % kills)
        base.clear_busy_flag()
        mark = base.home.log_size()
        result = base.home.gen(write=False)
        check(result.returncode in (0, 1), "the GEN after the kills completes: %d" % result.returncode)
        errors = [l for l in base.home.log_since(mark) if l.startswith("!")]
        check(errors == [], "the last GEN logs no error: %s" % errors)
        base.check_whole("after the last GEN")
        base.check_final()
        leftovers = [n for d in base.dirs + [base.home.path, base.home.file("inbound")] for n in os.listdir(d)
                     if n.startswith(".") and os.path.isfile(os.path.join(d, n))]
        print("%d hidden temporary files left by killed runs" % len(leftovers))
    finally:
        if check.failures:
            print("program directory kept in", base.home.path)
        else:
            base.home.close()
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
