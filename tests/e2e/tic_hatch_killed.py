#!/usr/bin/env python3
"""`arbolet HATCH` killed with SIGKILL at every step that writes the inbound.

A hatch copies the file into the inbound and then writes its TIC there.
strace kills a run before each link(), unlink() and fsync() it makes, in
turn; its busy flag is then removed, as a reboot script does, and a TIC run
follows. Whatever the moment:

1. the TIC run leaves nothing in the inbound: the file went into its area
   with its description (the hatch was through), or the hatch was taken
   back and the file is nowhere but where it came from;
2. the same file hatched again is accepted, and the next TIC run puts it
   into its area once, with its description, nothing left in the inbound.

Without strace the script skips.
"""
import os
import shutil
import signal
import sys

from peers import Peers
from strace_runs import killed_run, traced_calls
from tic_support import Checks, TicNode

check = Checks()
CALLS = "link,unlink,fsync"
NAME = "Релиз 2.zip"
DESCRIPTION = "Новая версия"


def make_node():
    node = TicNode(areas=[("Soft", "files/soft")], echoes=[{"tag": "SOFT", "area": "Soft"}])
    node.write(os.path.join("src", NAME), os.urandom(300000))
    return node


def hatch_words(node):
    return ["HATCH", node.file("src", NAME), "SOFT", "-DESC=" + DESCRIPTION]


def listed(node):
    path = node.file("files", "soft", "files.bbs")
    if not os.path.exists(path):
        return []
    return [line for line in node.read(os.path.join("files", "soft", "files.bbs")).split("\r\n") if line]


def steps(strace, root):
    """(system call, its count so far) of every step a whole hatch makes."""
    node = make_node()
    found = [(call, nth, text[:90]) for call, nth, text in
             traced_calls(strace, node, node.command(*hatch_words(node)), CALLS, os.path.join(root, "trace.txt"))]
    node.close()
    return found


def after_the_kill(node, label):
    if node.exists("Arbolet.Bsy"):
        os.remove(node.file("Arbolet.Bsy"))
    result = node.run("TIC")
    check(result.returncode == 0, f"{label}: the TIC run after the kill exits with 0: {result.err}")
    check(node.names("in") == [], f"{label}: nothing is left in the inbound: {node.names('in')}")
    tossed = node.exists(os.path.join("files", "soft", NAME))
    if tossed:
        check(listed(node) == ['"%s" %s' % (NAME.upper(), DESCRIPTION)], f"{label}: the file is listed: {listed(node)}")
    else:
        check(listed(node) == [], f"{label}: nothing is listed: {listed(node)}")
    return tossed


def hatch_again(node, label):
    result = node.run(*hatch_words(node), "TIC")
    check(result.returncode == 0, f"{label}: the file is hatched again: {result.err}")
    check(node.names("in") == [], f"{label}: nothing is left in the inbound after it: {node.names('in')}")
    check(node.read_bytes(os.path.join("files", "soft", NAME)) == node.read_bytes(os.path.join("src", NAME)),
          f"{label}: the file is in its area")
    check(listed(node) == ['"%s" %s' % (NAME.upper(), DESCRIPTION)], f"{label}: listed once: {listed(node)}")


def main():
    peers = Peers()
    if peers.skip("the hatches killed at each step", "strace"):
        return peers.verdict(0)
    strace = peers.find("strace")
    root = os.path.join(os.environ.get("TMPDIR", "/tmp"), "arbolet-hatch-killed-%d" % os.getpid())
    os.makedirs(root)
    try:
        found = steps(strace, root)
        into_inbound = [text for call, _, text in found if call == "link" and "/in/" in text]
        check(len(into_inbound) == 2, f"a hatch links the copy and its TIC into the inbound: {found}")
        for number, (call, nth, text) in enumerate(found, 1):
            label = "SIGKILL before %s (%d of %d)" % (text, number, len(found))
            node = make_node()
            try:
                result = killed_run(strace, node, node.command(*hatch_words(node)), call, nth)
                check(result.returncode == -signal.SIGKILL, f"{label}: the hatch is killed ({result.returncode})")
                tossed = after_the_kill(node, label)
                print("%s: %s" % (label, "hatched" if tossed else "taken back"))
                if not tossed:
                    hatch_again(node, label)
            finally:
                if check.failures:
                    print("\n".join(node.log_lines()) if node.exists("arbolet.Log") else "no log")
                node.close()
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
