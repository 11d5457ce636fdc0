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
be created (after every write of the file base), which fails the run (exit
code 2, the error in the log), and a SIGKILL, injected by strace, at each of
the run's first renames of a file into place in turn. Either way the next
run must list the file with its new description and announce it again. The
SIGKILL cases need strace; without it they are skipped and the error case
still runs.
"""

import os
import signal
import sys
import time

from gen_support import DAY, GenHome, diz, make_zip, set_mtime
from peers import Peers
from strace_runs import killed_run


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
    """The run ends at the all-files list it cannot create; returns what is
    wrong with how it ended, or None."""
    home.keys["FileList"]["AllFilesList"] = home.file("no such directory", "AllFiles.Txt")
    mark = home.log_size()
    result = home.gen()
    home.keys["FileList"]["AllFilesList"] = home.file("AllFiles.Txt")
    print("error: the run that ends early exits with %d" % result.returncode)
    errors = [line for line in home.log_since(mark) if line.startswith("! ")]
    if result.returncode != 2 or not errors:
        return "the run fails (exit code 2) with an error logged, not %d and %s" % (result.returncode, errors)
    return None


def end_by_kill(strace, rename_number):
    """A run killed by SIGKILL at its rename number `rename_number`, before
    that rename happens."""

    def end(home):
        home.write_config()
        rename = "rename,renameat,renameat2"
        result = killed_run(strace, home, home.gen_command(), rename, rename_number)
        if home.exists("Arbolet.Bsy"):
            os.remove(home.file("Arbolet.Bsy"))
        print("SIGKILL at rename %d: the run that ends early exits with %d" % (rename_number, result.returncode))
        # strace ends as its tracee did: killed by the same signal. A run
        # with fewer renames than `rename_number` would end by itself.
        if result.returncode != -signal.SIGKILL:
            return "the run is killed (exit code %d), not %d" % (-signal.SIGKILL, result.returncode)
        return None

    return end


def case(name, end_early):
    """A file announced, replaced, a run ended early, and the run after it.
    `end_early` ends a run early and returns what is wrong with how it
    ended, or None."""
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
        wrong = end_early(home)
        if wrong:
            failures.append("%s: %s" % (name, wrong))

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
    peers = Peers()
    failures = case("error", end_by_error)
    if not peers.skip("the runs killed at each rename", "strace"):
        # Every rename of the run in turn: the store, the list, the area
        # control file, the list files, the packet.
        for number in range(1, 7):
            failures += case("SIGKILL at rename %d" % number, end_by_kill(peers.find("strace"), number))
    for f in failures:
        print("FAIL:", f)
    return peers.verdict(len(failures))


if __name__ == "__main__":
    sys.exit(main())
