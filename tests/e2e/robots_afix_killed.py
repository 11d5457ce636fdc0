#!/usr/bin/env python3
"""AFIX runs killed at every moment a file of theirs comes into place.

Two requests wait in the netmail folder: a link asks for an echo that only
the uplink offers and pauses itself, another leaves an echo and asks for
the new one too. A run writes, per request, the uplink's netmail, the area
control file, the configuration, the reply and the request's RCV bit; each
comes into place by one link() or rename(). strace kills a run with SIGKILL
at each of them in turn (before it happens), and then:

1. whatever the killed run left, no reply in the folder promises what the
   files do not hold: an echo subscribed is in the area control file with
   the link as its downlink, one left is not, a pause is in the
   configuration;
2. the next run, left to end, answers what is unanswered: every request
   has its RCV bit and a reply, the files hold every change, and the
   uplink has been asked for the echo at least once (the request for it is
   never lost); a request answered twice is the lesser fault, allowed.

The requests are made by our own netmail writer (ftn_tool); without strace
the script skips.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from arbolet_home import test_tool
from checks import Checks
from gen_support import catalogue_text
from mail_readers import parse_msg
from peers import Peers
from robots_support import RobotHome, full_address, msg_numbers, read_echoes
from strace_runs import killed_run, traced_calls

COMMITS = "link,linkat,rename,renameat,renameat2"
check = Checks()


def store_request(netmail, sender, orig, password, lines):
    description = ("from %s\nto AllFix\norig %s\ndest 2:5020/1\nsubject %s\nattr 0\n" % (sender, orig, password)
                   + "".join("line %s\n" % line for line in lines)).encode("cp866")
    result = subprocess.run([test_tool("ftn_tool"), "new-netmail", netmail], input=description, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("ftn_tool new-netmail failed: %s" % result.stderr)


def make_home(root):
    netmail = os.path.join(root, "netmail")
    os.makedirs(netmail)
    home = RobotHome(netmail)
    home.write_config()
    home.write_area_control_file([("GAMES", "Files", ["2:5020/3"], ["2:5020/4"])])
    store_request(netmail, "Ivan Petrov", "2:5020/2", "secret", ["+FILES", "%Pause"])
    store_request(netmail, "Petr Sidorov", "2:5020/4", "four", ["-GAMES", "+FILES"])
    return home


def messages(home):
    found = {}
    for n in msg_numbers(home.netmail):
        with open(os.path.join(home.netmail, "%d.msg" % n), "rb") as f:
            found[n] = parse_msg(f.read())
    return found


def oem(text):
    return text.encode("cp866")


def promises_hold(home, label):
    """Every reply in the folder against the files."""
    echoes = read_echoes(home.file("FileArea.Ctl"))
    config = home.read("arbolet.Cfg").split("\r\n")
    links = {line.split(",", 1)[0]: line for line in config if line[:1].isdigit() and "," in line}
    for m in messages(home).values():
        if m["subject"] != b"Your AllFix request":
            continue
        link = {b"Ivan Petrov": "2:5020/2", b"Petr Sidorov": "2:5020/4"}[m["to"]]
        body = m["body"]
        for i, line in enumerate(body):
            if not line.startswith(b"> "):
                continue
            said = []
            for next_line in body[i + 1:]:
                if next_line.startswith(b"> "):
                    break
                said.append(next_line)
            tag = line[3:].decode()
            downlinks = [full_address(a) for a in echoes.get(tag, {}).get("downlinks", [])]
            if line.startswith(b"> +") and oem(catalogue_text(139, tag)) in said:
                check(link in downlinks, f"{label}: a reply says {link} is subscribed to {tag}: {downlinks}")
            if line.startswith(b"> -") and oem(catalogue_text(141, tag)) in said:
                check(link not in downlinks, f"{label}: a reply says {link} left {tag}: {downlinks}")
            if line == b"> %Pause":
                check("Pause" in links.get(link, ""), f"{label}: a reply says {link} is paused: {links.get(link)}")


def finished_run(home, label):
    result = home.run("AFIX")
    check(result.returncode == 0, f"{label}: the next run ends with 0, not {result.returncode}")
    promises_hold(home, label + ", after the next run")
    found = messages(home)
    requests = [m for m in found.values() if m["to"] == b"AllFix"]
    check(len(requests) == 2 and all(m["attr"] & 0x04 for m in requests), f"{label}: both requests marked")
    replies = [m["to"] for m in found.values() if m["subject"] == b"Your AllFix request"]
    check(replies.count(b"Ivan Petrov") >= 1 and replies.count(b"Petr Sidorov") >= 1,
          f"{label}: both requests answered: {replies}")
    asked = [m for m in found.values() if m["to"] == b"Allfix"]
    check(any(b"+FILES" in m["body"] for m in asked), f"{label}: the uplink is asked for FILES")
    echoes = read_echoes(home.file("FileArea.Ctl"))
    files = [full_address(a) for a in echoes.get("FILES", {}).get("downlinks", [])]
    check(files == ["2:5020/2", "2:5020/4"], f"{label}: FILES goes to both links: {files}")
    games = [full_address(a) for a in echoes.get("GAMES", {}).get("downlinks", [])]
    check(games == [], f"{label}: GAMES goes to nobody: {games}")


def commits(strace, root):
    """The files a whole run puts in place, in order: (system call, its
    count so far, the file's name)."""
    home = make_home(os.path.join(root, "count"))
    found = [(call, nth, os.path.basename(text.rsplit('"', 2)[-2]))
             for call, nth, text in traced_calls(strace, home, home.command("AFIX"), COMMITS,
                                                  os.path.join(root, "trace.txt"))]
    home.close()
    return found


def main():
    peers = Peers()
    if peers.skip("the runs killed at each file put in place", "strace"):
        return peers.verdict(0)
    strace = peers.find("strace")
    with tempfile.TemporaryDirectory() as root:
        # Per request: the uplink's message (the first request only), the
        # area control file, the configuration (the first only), the reply,
        # the request. strace counts each system call on its own.
        found = commits(strace, root)
        names = [name for _, _, name in found]
        check(names == ["4.msg", "FileArea.Ctl", "arbolet.Cfg", "5.msg", "2.msg", "FileArea.Ctl", "6.msg", "3.msg"],
              f"the files a run puts in place, in their order: {names}")
        for number, (call, nth, name) in enumerate(found, 1):
            label = "SIGKILL before %s of %s (%d of %d)" % (call, name, number, len(found))
            work = os.path.join(root, "kill%d" % number)
            home = make_home(work)
            try:
                result = killed_run(strace, home, home.command("AFIX"), call, nth)
                print("%s: the killed run exits with %d" % (label, result.returncode))
                check(result.returncode == -signal.SIGKILL, f"{label}: the run is killed")
                if home.exists("Arbolet.Bsy"):
                    os.remove(home.file("Arbolet.Bsy"))
                promises_hold(home, label)
                finished_run(home, label)
            finally:
                home.close()
                shutil.rmtree(work, ignore_errors=True)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
