#!/usr/bin/env python3
"""A replaced file whose GEN run ends early is still described and
announced again by the next run.

GEN tells a replaced file by its date: later than the area's last scan.
Had the area control file, with the new last-scan time, been written before
the description lists, or the announcement store (from which the scan
forgot the file's old record) been saved only at the very end, a run that
ends in between, by an error or a crash, would keep the new last-scan time
and lose the new description or the forgetting: the next run would neither
see the file as replaced nor announce it again.

Two ways to end the run early: the error of an all-files list that cannot
be created (after every write of the file base), and, when strace is
installed, a SIGKILL at each of the run's first renames of a file into
place in turn. Either way the next run must
list the file with its new description and announce it again.
"""

import os
import shutil
import subprocess
import sys
import time

from gen_support import DAY, GenHome, diz, make_zip, set_mtime


def reported(home):
    """The report lines of every packet in the inbound; the packets go."""
    lines = []
    inbound = home.file("inbound")
    for name in os.listdir(inbound):
        with open(os.path.join(inbound, name), "rb") as f:
            data = f.read()
        lines += data.decode("cp866", "replace").split("\r")
        os.remove(os.path.join(inbound, name))
    return "\n".join(lines)


def end_by_error(home):
    home.keys["FileList"]["AllFilesList"] = home.file("no such directory", "AllFiles.Txt")
    result = home.gen()
    home.keys["FileList"]["AllFilesList"] = home.file("AllFiles.Txt")
    return result.returncode


def end_by_kill(home, rename_number):
    """SIGKILL at the run's rename number `rename_number`, before it happens."""
    home.write_config()
    rename = "rename,renameat,renameat2"
    result = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", "trace=" + rename,
                             "-e", "inject=%s:signal=SIGKILL:when=%d" % (rename, rename_number), *home.gen_command()],
                            env=home.environment(), cwd=home.path, stdin=subprocess.DEVNULL, capture_output=True)
    if home.exists("Arbolet.Bsy"):
        os.remove(home.file("Arbolet.Bsy"))
    return result.returncode


def case(name, end_early):
    """A file announced, replaced, a run ended early, and the run after it."""
    home = GenHome()
    failures = []
    try:
        soft = home.file("areas", "soft")
        now = int(time.time())
        home.add_area("Soft", [soft], soft + "/files.bbs", LastScan=now - DAY)
        home.lists["Poster"] = ["Netmail, Arbolet, 2:5020/1.5, Sysop, 2:5020/1, New files, 'NewRep.Scr'"]
        make_zip(soft + "/tool.zip", [("FILE_ID.DIZ", diz("Tool 1.0"))], now - 3 * DAY)
        first = home.gen()
        if first.returncode != 1 or "TOOL.ZIP" not in reported(home):
            return ["%s: the first GEN announces TOOL.ZIP (exit %d)" % (name, first.returncode)]

        stamp = int(time.time()) + 2
        make_zip(soft + "/tool.zip", [("FILE_ID.DIZ", diz("Tool 2.0"))])
        set_mtime(soft + "/tool.zip", stamp)
        while time.time() < stamp + 2.5:
            time.sleep(0.2)
        code = end_early(home)
        print("%s: the run that ends early exits with %d" % (name, code))

        last = home.gen()
        with open(soft + "/files.bbs", "rb") as f:
            listed = f.read().decode("cp866").strip()
        if listed != "TOOL.ZIP     Tool 2.0":
            failures.append("%s: the next GEN leaves the replaced file's old description: %r" % (name, listed))
        if "TOOL.ZIP" not in reported(home):
            failures.append("%s: the next GEN does not announce the replaced TOOL.ZIP again (exit %d)"
                            % (name, last.returncode))
    finally:
        if failures:
            print("program directory kept in", home.path)
        else:
            home.close()
    return failures


def main():
    failures = case("error", end_by_error)
    if shutil.which("strace"):
        # Every rename of the run in turn: the store, the list, the area
        # control file, the list files, the packet.
        for number in range(1, 7):
            failures += case("SIGKILL at rename %d" % number, lambda home: end_by_kill(home, number))
    for f in failures:
        print("FAIL:", f)
    print("all checks passed" if not failures else "%d check(s) failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
