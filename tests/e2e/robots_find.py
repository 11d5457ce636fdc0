#!/usr/bin/env python3
"""The FIND run end to end, with the default Finder.Scr and crashmail.

Requests that crashwrite writes into the inbound as the links' packets,
netmail and echomail, are answered by `arbolet FIND`:

1. A netmail asking for *.ZIP and the phrase "sound blaster" gets one answer,
   as a new packet, naming the files on disk that match (not the one whose
   file is gone, nor the others); an echomail in R50.FILES gets its answer
   in that echo; a request for 60 files gets the first 50 and the word
   that 10 more matched.
2. Requests that match nothing, requests in an echo without a Finder line
   and requests to a name no robot answers to get no answer; every request
   packet stays in the inbound byte for byte.
3. crashmail tosses the answers: the echomail into its echo, the netmail on
   its way back to the requester, nothing into the bad area.

Without crashwrite no request can be made: the script skips. Without
crashmail only the tossing is skipped.
"""
import hashlib
import os
import shutil
import sys
import tempfile

from checks import Checks
from crashmail_setup import print_logs
from mail_readers import parse_msg, parse_pkt
from peers import Peers
from robots_support import RobotHome, crashmail, crashmail_node, crashwrite, crlf, msg_numbers

check = Checks()


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def make_base(home):
    files = home.file("areas", "files")
    many = home.file("areas", "many")
    home.write_area_control_file([], areas=("Files", "Games", "Many"))
    games = home.file("areas", "games")
    for directory, name, size in ((files, "DOOM.ZIP", 1234), (files, "SB16.DRV", 99), (files, "README.TXT", 5),
                                  (games, "QUAKE.ZIP", 4321)):
        with open(os.path.join(directory, name), "wb") as f:
            f.write(b"x" * size)
    home.write("areas/files/files.bbs", crlf([
        "DOOM.ZIP     Doom, shareware",
        "SB16.DRV     Driver for the Creative sound blaster 16",
        "README.TXT   Sound Blaster? Not this one.",
        "GONE.ZIP     A file deleted from the disk",
    ]))
    home.write("areas/games/files.bbs", crlf(["QUAKE.ZIP    Quake 1.06, демо-версия"]))
    listed = []
    for i in range(60):
        name = "MANY%02d.TXT" % i
        with open(os.path.join(many, name), "wb") as f:
            f.write(b"y" * (i + 1))
        listed.append("%-12s Text number %d" % (name, i))
    home.write("areas/many/files.bbs", crlf(listed))


def answers(inbound, requests):
    posted = []
    for name in sorted(os.listdir(inbound)):
        path = os.path.join(inbound, name)
        if path in requests:
            continue
        with open(path, "rb") as f:
            packet = parse_pkt(f.read())
        check(packet["orig"] == (2, 5020, 1) and packet["dest"] == (2, 5020, 1),
              f"answers go from the robot to the node: {packet['orig']} {packet['dest']}")
        posted += [(path, m) for m in packet["messages"]]
    return posted


def file_lines(message, names):
    return [name for name in names if any(line.startswith(name.encode()) for line in message["body"])]


NAMES = ["DOOM.ZIP", "SB16.DRV", "README.TXT", "GONE.ZIP", "QUAKE.ZIP"]


def run(root, peers):
    prefs, dirs = crashmail_node(root)
    home = RobotHome(dirs["netmail"])
    try:
        home.write_config()
        make_base(home)
        inbound = home.file("inbound")
        requests = {
            "zip": crashwrite(inbound, "Vasya Pupkin", "2:5020/2", "Finder", "2:5020/1",
                              '*.ZIP "sound blaster"', ["Looking for files."]),
            "echo": crashwrite(inbound, "Masha", "2:5020/2", "FileFinder", "2:5020/1", "quake*", ["Anyone?"],
                               area="R50.FILES"),
            "many": crashwrite(inbound, "Vasya Pupkin", "2:5020/2", "Finder", "2:5020/1", "many*", ["All."]),
            "nothing": crashwrite(inbound, "Vasya Pupkin", "2:5020/2", "Finder", "2:5020/1", "*.RAR \"no such\"",
                                  ["None."]),
            "other echo": crashwrite(inbound, "Masha", "2:5020/2", "Finder", "2:5020/1", "*", ["X"],
                                     area="R50.OTHER"),
            "person": crashwrite(inbound, "Vasya Pupkin", "2:5020/2", "Sysop", "2:5020/1", "*", ["Hi."]),
        }
        digests = {path: digest(path) for path in requests.values()}
        result = home.run("FIND")
        check(result.returncode == 0, f"FIND exits with 0 ({result.returncode}): {result.err}")
        for what, path in requests.items():
            check(os.path.exists(path) and digest(path) == digests[path], f"the {what} request stays as it was")

        posted = answers(inbound, set(requests.values()))
        check(len(posted) == 3, f"three answers: {[m['subject'] for _, m in posted]}")
        by_subject = {m["subject"]: m for _, m in posted}
        zip_answer = by_subject.get(b'*.ZIP "sound blaster"')
        if check(zip_answer is not None, "the netmail request is answered"):
            m = zip_answer
            check(m["area"] is None and m["from"] == b"File Finder" and m["to"] == b"Vasya Pupkin",
                  f"a netmail from the finder to the requester: {m['area']} {m['from']} {m['to']}")
            check(m["kludges"].get(b"INTL") == b"2:5020/2 2:5020/1" and m["kludges"].get(b"FMPT") == b"5",
                  f"to 2:5020/2 from the robot's point: {m['kludges']}")
            check(m["kludges"].get(b"REPLY", b"").startswith(b"2:5020/2"), f"REPLY to the request: {m['kludges']}")
            check(file_lines(m, NAMES) == ["DOOM.ZIP", "SB16.DRV", "QUAKE.ZIP"],
                  f"the matching files on disk: {m['body']}")
            check(any(line.startswith(b"DOOM.ZIP") and b"1.21K" in line for line in m["body"]),
                  f"sizes from the disk: {m['body']}")
        echo = by_subject.get(b"quake*")
        if check(echo is not None, "the echomail request is answered"):
            check(echo["area"] == b"R50.FILES" and echo["to"] == b"Masha", f"in the echo: {echo['area']} {echo['to']}")
            check(file_lines(echo, NAMES) == ["QUAKE.ZIP"], f"quake only: {echo['body']}")
        many = by_subject.get(b"many*")
        if check(many is not None, "the request for many files is answered"):
            shown = [line for line in many["body"] if line.startswith(b"MANY")]
            check(len(shown) == 50, f"fifty files shown: {len(shown)}")
            check(any("ещё 10 не вошли".encode("cp866") in line for line in many["body"]),
                  f"and ten more said: {many['body'][-12:]}")

        if peers.skip("tossing the answers with crashmail", "crashmail"):
            return
        for path, _ in posted:
            if os.path.exists(path):
                shutil.move(path, dirs["inb"])
        tossed = crashmail(prefs, "TOSS")
        check(tossed.returncode == 0, "crashmail tosses the answers")
        check(not os.listdir(dirs["inb"]), f"crashmail took every answer: {os.listdir(dirs['inb'])}")
        check(msg_numbers(dirs["bad"]) in ([], [1]), f"nothing in the bad area: {msg_numbers(dirs['bad'])}")
        stored = [parse_msg(open(os.path.join(dirs["echo"], "%d.msg" % n), "rb").read())
                  for n in msg_numbers(dirs["echo"]) if n != 1]
        check([m["subject"] for m in stored] == [b"quake*"], f"the echo answer in R50.FILES: {stored}")
        routed = []
        for directory in (dirs["pkt"], dirs["outb"]):
            for name in os.listdir(directory):
                with open(os.path.join(directory, name), "rb") as f:
                    data = f.read()
                if data[18:20] == b"\x02\x00":
                    routed += [(parse_pkt(data)["dest"], m["subject"]) for m in parse_pkt(data)["messages"]]
        check(((2, 5020, 2), b'*.ZIP "sound blaster"') in routed and ((2, 5020, 2), b"many*") in routed,
              f"the netmail answers go back to 2:5020/2: {routed}")
    finally:
        if check.failures:
            print_logs(home, root)
        home.close()


def main():
    peers = Peers()
    if peers.skip("every step (the requests are written by crashwrite)", "crashwrite"):
        return peers.verdict(0)
    with tempfile.TemporaryDirectory() as root:
        run(root, peers)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
