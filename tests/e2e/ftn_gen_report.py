#!/usr/bin/env python3
"""A GEN report tossed by crashmail, a real tosser, when what it carries is
not the node's own text.

1. A new archive's FILE_ID.DIZ holds zero bytes, lone CRs and kludge marks
   (an upload can say anything). The report is still one message: none of
   it ends the text early, starts a line of its own or becomes a kludge;
   the DIZ's words all arrive.
2. The Poster line gives a 40-byte From and an 80-byte Subject. The packet
   carries them cut to 35 and 71 bytes, which is all crashmail accepts, and
   the configuration warns of each once.

Without crashmail only GEN's part runs: the report posted and the warnings.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from checks import Checks
from crashmail_setup import print_logs, write_crashmail_prefs
from gen_support import GenHome, catalogue_text, make_zip
from mail_readers import parse_msg
from peers import Peers

check = Checks()


SENDER = "Arbolet file robot of the node 2:5020/1."  # 40 bytes
SUBJECT = "New files of the week in every file area of the node 2:5020/1 and its points too"  # 80 bytes
DIZ = (b"Forged?\0 after zero\r\n"
       b"one\rtwo\r\n"
       b"\x01INTL 2:5020/1 2:5020/666\r\n"
       b"\x01FMPT 9\r\n"
       b"tail\r\x01" b"FLAGS IMM\r\n")


def run(root, peers):
    home = GenHome()
    try:
        area = home.file("areas", "soft")
        home.add_area("Soft", [area], area + "/files.bbs")
        make_zip(area + "/evil.zip", [("FILE_ID.DIZ", DIZ), ("a.exe", b"MZ")])
        home.lists["Poster"] = [f"Netmail, {SENDER}, 2:5020/1.5, Test Sysop, 2:5020/1, {SUBJECT}, 'NewRep.Scr'"]
        check(len(SENDER) == 40 and len(SUBJECT) == 80, "the texts are as long as the test says")
        result = home.gen()
        check(result.returncode == 1, f"GEN posts a report (exit code {result.returncode})")
        log = home.log_lines()
        warnings = [line for line in log if line.startswith("? ")]
        for field, limit, text in (("From", 35, SENDER), ("Subject", 71, SUBJECT)):
            text = catalogue_text(763, field, limit, text)
            check(sum(line.endswith(text) for line in warnings) == 1, f"warned once: {text} in {warnings}")

        prefs, dirs = write_crashmail_prefs(root, ("net", "bad"), [
            'NODE 2:5020/1.5 "" "PASSW"',
            'NETMAIL "NETMAIL" 2:5020/1 MSG "{net}"',
            'AREA "BAD" 2:5020/1 MSG "{bad}"',
        ])
        inbound = home.file("inbound")
        posted = [n for n in os.listdir(inbound) if n.lower().endswith(".pkt")]
        check(len(posted) == 1, f"one packet posted: {posted}")
        if peers.skip("tossing the report with crashmail", "crashmail"):
            return
        for name in posted:
            shutil.move(os.path.join(inbound, name), dirs["inb"])
        tossed = subprocess.run(["crashmail", "SETTINGS", prefs, "TOSS"], capture_output=True)
        check(tossed.returncode == 0, "crashmail tosses the report")
        check(not os.listdir(dirs["inb"]), f"crashmail took the packet: {os.listdir(dirs['inb'])}")
        stored = lambda d: sorted(n for n in os.listdir(d) if n.lower().endswith(".msg") and n != "1.msg")
        check(stored(dirs["bad"]) == [], "nothing in crashmail's bad area")
        messages = stored(dirs["net"])
        if not check(len(messages) == 1, f"one message tossed: {messages}"):
            return
        with open(os.path.join(dirs["net"], messages[0]), "rb") as f:
            message = parse_msg(f.read())
        check(message["from"] == SENDER[:35].encode(), f"From cut to 35 bytes: {message['from']}")
        check(message["subject"] == SUBJECT[:71].encode(), f"Subject cut to 71 bytes: {message['subject']}")
        kludges = [line for line in message["lines"] if line.startswith(b"\x01")]
        check([k for k in kludges if k.startswith(b"\x01INTL")] == [b"\x01INTL 2:5020/1 2:5020/1"],
              f"only our INTL: {kludges}")
        check([k for k in kludges if k.startswith(b"\x01FMPT")] == [b"\x01FMPT 5"], f"only our FMPT: {kludges}")
        check(not any(b"IMM" in k for k in kludges), f"no forged FLAGS: {kludges}")
        text = b"\n".join(message["body"])
        for words in (b"Forged?", b"after zero", b"one", b"two", b"INTL 2:5020/1 2:5020/666", b"FMPT 9",
                      b"tail", b"FLAGS IMM"):
            check(words in text, f"the report's text holds {words!r}: {text!r}")
        check(b"EVIL.ZIP" in text.upper(), "the report names the file")
    finally:
        if check.failures:
            print_logs(home, root)
        home.close()


def main():
    peers = Peers()
    with tempfile.TemporaryDirectory() as root:
        run(root, peers)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
