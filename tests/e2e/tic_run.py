#!/usr/bin/env python3
"""The TIC run end to end: an inbound holding TICs from links, tossed by
`arbolet TIC`, and what the areas, the lists, the area control file, the
magic list, the outbound, the bad TICs and the notices look like after it.

Run 1 tosses: a good file with a hook, a wrong password, an unknown echo
from a link without AutoCreate, a new echo from a link with AutoCreate and
AutoLink and one from a link without AutoLink, an echo that is Down and one
that is Awaiting, a duplicate dropped and one rejected, a CRC mismatch,
Replaces of another file and of the file itself, FullName, Magic, a
downlink in SeenBy, a passthrough echo, and a TIC whose file has not come.
A hatch by the batch word follows; run 2 imports the late file and the
hatched one; run 3, once the mailer has sent the passthrough file, cleans
it away. The notices are tossed by crashmail.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from crashmail_setup import print_crashmail_log, write_crashmail_prefs
from peers import Peers
from tic_support import HATCH_PW, Checks, TicNode, catalogue_text, crc_of, forwarded_tics, own_path_line_is_sound

check = Checks()

HOOK = """import sys
with open(sys.argv[1], "a", encoding="utf-8", errors="surrogateescape") as f:
    f.write("|".join(sys.argv[2:]) + "\\n")
"""


def make_node():
    node = TicNode(
        areas=[("Soft", "files/soft"), ("Crc", "files/crc"), ("Dupes", "files/dupes"), ("Waiting", "files/wait"),
               ("Down", "files/down")],
        echoes=[])
    hook = node.write("hook.py", HOOK)
    node.echoes = [
        {"tag": "SOFT", "area": "Soft", "uplinks": ["2"], "downlinks": ["2", "3", "4"],
         "hooks": [f"*.zip {sys.executable} {hook} {node.file('hook.log')}"]},
        {"tag": "CRCECHO", "area": "Crc", "paranoia": "UseCRC", "uplinks": ["2"]},
        {"tag": "DUPES", "area": "Dupes", "paranoia": "KeepDupes", "uplinks": ["2"]},
        {"tag": "WAITING", "area": "Waiting", "state": "Awaiting", "uplinks": ["2"], "downlinks": ["3"]},
        {"tag": "DOWNECHO", "area": "Down", "state": "Down", "uplinks": ["2"]},
        {"tag": "PASS", "uplinks": ["2"], "downlinks": ["3", "4"]},
    ]
    node.write_areas()
    node.write("files/soft/dup.zip", b"dup data")
    node.write("files/soft/old.zip", b"old")
    node.write("files/soft/self.zip", b"self v1")
    node.write("files/dupes/kept.zip", b"kept")
    node.write("files/soft/files.bbs", "DUP.ZIP Дубль\r\nOLD.ZIP Старый\r\nSELF.ZIP Сам себя\r\n")
    return node


def run_one(node):
    """The TICs of run 1, each a second older than the next."""
    tics = []

    def tic(name, *args, data=None, file=None, **kwargs):
        if data is not None:
            kwargs.setdefault("crc", crc_of(data))
            node.arrive(file, data)
        node.tic(name, args[0], file, **kwargs)
        tics.append(name)

    tic("good.tic", "SOFT", file="good.zip", data=b"good data",
        more=["LDesc Вторая строка описания", "LDesc >в кавычках \"так\""])
    tic("wrongpw.tic", "SOFT", file="w.zip", data=b"w", password="bad")
    tic("unknown.tic", "NOSUCH", file="x.zip", data=b"x", sender="2:5020/6")
    tic("newecho.tic", "NEWECHO", file="n.zip", data=b"n")
    tic("otherecho.tic", "OTHERNEW", file="o.zip", data=b"o", sender="2:5020/5")
    tic("down.tic", "DOWNECHO", file="d.zip", data=b"d")
    tic("waiting.tic", "WAITING", file="wt.zip", data=b"wt")
    tic("dup.tic", "SOFT", file="dup.zip", data=b"dup data")
    tic("keptdup.tic", "DUPES", file="kept.zip", data=b"kept")
    tic("crc.tic", "CRCECHO", file="c.zip", data=b"c", crc=0x12345678)
    tic("replaces.tic", "SOFT", file="new.zip", data=b"new", more=["Replaces old.zip"])
    tic("self.tic", "SOFT", file="self.zip", data=b"self v2", more=["Replaces SELF.ZIP"])
    tic("fullname.tic", "SOFT", file="SHORT~1.ZIP", data=b"long", more=["FullName Long name.zip"])
    tic("magic.tic", "SOFT", file="nodelist.123", data=b"nodelist", more=["Magic nodelist"])
    tic("seen.tic", "SOFT", file="seen.zip", data=b"seen", more=["Seenby 2:5020/3"])
    tic("pass.tic", "PASS", file="p.zip", data=b"pass")
    tic("later.tic", "SOFT", file="later.zip", crc=crc_of(b"late"))
    start = time.time() - 100
    for i, name in enumerate(tics):
        os.utime(node.file("in", name), (start + i, start + i))

    result = node.run("TIC")
    check(result.returncode == 0, f"run 1 exits with 0: {result.returncode} {result.err}")
    log = node.log_lines()

    area = lambda *p: node.file("files", *p)
    reasons = node.bad_reasons()
    expected_reasons = {
        "wrongpw.tic": catalogue_text(1092),
        "unknown.tic": catalogue_text(1094, "NOSUCH"),
        "otherecho.tic": catalogue_text(1097, "2:5020/5", "OTHERNEW"),
        "down.tic": catalogue_text(1110),
        "keptdup.tic": catalogue_text(1078, area("dupes", "kept.zip")),
        "crc.tic": catalogue_text(1101, f"{crc_of(b'c'):08X}"),
    }
    check(reasons == expected_reasons, f"bad_tic.log: {reasons}")
    check(node.names("bad") == sorted([*expected_reasons, "bad_tic.log"]), f"bad TICs: {node.names('bad')}")
    for name, reason in expected_reasons.items():
        check("? " + catalogue_text(1055, name, reason) in log, f"rejection of {name} logged")
    packets = [n for n in node.names("in") if n.endswith(".pkt")]
    left = [n for n in node.names("in") if not n.endswith(".pkt")]
    check(left == ["c.zip", "d.zip", "kept.zip", "later.tic", "o.zip", "w.zip", "x.zip"],
          f"the inbound keeps the files of rejected TICs and the waiting TIC: {left}")
    check("? " + catalogue_text(1124, node.file("in", "later.zip")) in log, "the waiting TIC is logged")
    check("  " + catalogue_text(1073, node.file("in", "dup.zip")) in log, "the duplicate is logged")

    # The areas and their lists.
    check(node.names("files/soft") == ["Long name.zip", "dup.zip", "files.bbs", "good.zip", "new.zip",
                                       "nodelist.123", "seen.zip", "self.zip"], f"soft: {node.names('files/soft')}")
    check(node.read_bytes("files/soft/self.zip") == b"self v2", "a Replaces of the file itself keeps the new file")
    check(node.read("files/soft/files.bbs") ==
          "DUP.ZIP Дубль\r\n"
          "GOOD.ZIP A file from 2:5020/2\r\n>Вторая строка описания\r\n>>в кавычках \"так\"\r\n"
          "\"LONG NAME.ZIP\" A file from 2:5020/2\r\n"
          "NEW.ZIP A file from 2:5020/2\r\n"
          "NODELIST.123 A file from 2:5020/2\r\n"
          "SEEN.ZIP A file from 2:5020/2\r\n"
          "SELF.ZIP A file from 2:5020/2\r\n", "soft's files.bbs:\n" + node.read("files/soft/files.bbs"))
    check(node.names("files/wait") == ["files.bbs", "wt.zip"], "the awaiting echo's file is placed")
    check(node.names("files/down") == [] and node.names("files/crc") == [], "nothing in the down and CRC areas")
    check(node.names("auto") == ["NEWECHO", "OTHERNEW"], f"new echo directories: {node.names('auto')}")
    check(node.names("auto/NEWECHO") == ["files.bbs", "n.zip"], "the new echo's file is placed")
    check(node.names("auto/OTHERNEW") == [], "the echo of the link without AutoLink holds nothing")
    check(node.names("pass") == ["p.zip"], "the passthrough file waits in its directory")

    control = node.read("FileArea.Ctl")
    for text in ("Name                'FileEcho: NEWECHO'", "Name                'FileEcho: OTHERNEW'",
                 "Group               FileEcho",
                 ";#EchoTag           'NEWECHO'\r\n;#Area              'FileEcho: NEWECHO'\r\n"
                 ";#State             Awaiting\r\n;#Uplink            2\r\n",
                 ";#EchoTag           'OTHERNEW'\r\n;#Area              'FileEcho: OTHERNEW'\r\n"
                 ";#State             Awaiting\r\n;\r\n",
                 ";#EchoTag           'WAITING'\r\n;#Area              'Waiting'\r\n;#State             Alive\r\n"):
        check(text in control, f"the area control file holds {text!r}:\n{control}")
    magic = node.read("freq.als")
    check("\r\n@NODELIST " + area("soft", "nodelist.123") + "\r\n" in magic, f"magic list:\n{magic}")

    # The outbound: the downlink gets what it has not seen; the sender, the
    # paused link and the link in SeenBy get nothing.
    check(node.names("out") == ["139c0003.flo"], f"outbound: {node.names('out')}")
    tics_out = forwarded_tics(node)
    sent = ["good.zip", "wt.zip", "new.zip", "self.zip", "Long name.zip", "nodelist.123", "p.zip"]
    places = {"wt.zip": area("wait", "wt.zip"), "p.zip": node.file("pass", "p.zip")}
    expected_flow = []
    for name in sent:
        found = tics_out.get(name, [])
        if not check(len(found) == 1, f"one TIC for {name}: {found}"):
            continue
        expected_flow += [places.get(name, area("soft", name)), "^" + node.file("tic", found[0][0])]
    check(node.flow_lines("139c0003.flo") == expected_flow, f"flow file: {node.flow_lines('139c0003.flo')}")
    check(sorted(tics_out) == sorted(sent), f"TICs written: {sorted(tics_out)}")
    good_name, good = tics_out["good.zip"][0]
    check(good_name.startswith("0003") and good_name.endswith(".tic") and good_name == good_name.lower(),
          f"a new TIC name: {good_name}")
    lines = good.split("\r\n")
    expected = ["Area SOFT", "File good.zip", f"CRC {crc_of(b'good data'):08X}", "Desc A file from 2:5020/2",
                "LDesc Вторая строка описания", "LDesc >в кавычках \"так\"", "Origin 2:5020/2", "From 2:5020/1",
                "To 2:5020/3", "Path 2:5020/2 1000000000 Sun Sep 09 04:46:40 2001 UTC+3"]
    check(lines[:10] == expected, f"the forwarded TIC begins:\n{good}")
    check(own_path_line_is_sound(lines[10]), f"our Path line: {lines[10]}")
    check(lines[11:] == ["SeenBy 2:5020/2", "SeenBy 2:5020/3", "Pw down", ""], f"the forwarded TIC ends:\n{good}")
    long_tic = tics_out["Long name.zip"][0][1]
    check("\r\nFile Long name.zip\r\nFullName Long name.zip\r\n" in long_tic, "FullName: the TIC names the file sent")

    # The hook, once per file of its masks, with the arguments as received.
    hook_lines = node.read("hook.log").split("\n") if node.exists("hook.log") else []
    check(f"{area('soft', 'good.zip')}|good.zip|.zip" in hook_lines, f"hook for good.zip: {hook_lines}")
    check(f"{area('soft', 'Long name.zip')}|Long name.zip|.zip" in hook_lines, "a name with a blank is one argument")
    check(len([line for line in hook_lines if line]) == 5, f"five .zip files placed in SOFT: {hook_lines}")
    return packets


def toss_notices(node, root, packets):
    """crashmail tosses the notices: ours into its netmail folder, the
    link's into its outbound."""
    prefs, dirs = write_crashmail_prefs(root, ("net", "bad"), [
        'NODE 2:5020/1.5 "" "PASSW"',
        'NODE 2:5020/2 "" "PASSW" PACKNETMAIL',
        'ROUTE "*:*/*.*" "2:5020/2" 2:5020/1',
        'NETMAIL "NETMAIL" 2:5020/1 MSG "{net}"',
        'AREA "BAD" 2:5020/1 MSG "{bad}"',
    ])
    check(len(packets) == 6, f"six notices: two new echoes and a new uplink, each to us and to 2:5020/2: {packets}")
    for name in packets:
        shutil.move(node.file("in", name), dirs["inb"])
    tossed = subprocess.run(["crashmail", "SETTINGS", prefs, "TOSS"], capture_output=True)
    check(tossed.returncode == 0, f"crashmail tosses the notices: {tossed.stdout[-500:]!r}")
    stored = sorted(n for n in os.listdir(dirs["net"]) if n.endswith(".msg") and n != "1.msg")
    subjects = []
    for name in stored:
        with open(os.path.join(dirs["net"], name), "rb") as f:
            data = f.read()
        subjects.append(data[72:144].split(b"\0")[0].decode())
        text = data[190:].split(b"\0")[0]
        check(b"--- Arbolet 2.20/[Linux]" in text, f"the notice ends with our tear line: {text!r}")
    check(sorted(subjects) == ["New file echo", "New file echo", "New uplink"], f"notices to us: {subjects}")
    check(os.listdir(dirs["bad"]) == [] or os.listdir(dirs["bad"]) == ["1.msg"], "nothing in crashmail's bad area")
    routed = [n for n in os.listdir(dirs["outb"])]
    check(routed, f"the link's notices are routed to it: {routed}")


def runs_after(node):
    # A hatch from the command line: the copy and its TIC wait in the inbound.
    mine = node.write("mine/hatched.zip", b"our own release")
    result = node.run("HATCH", mine, "SOFT", "-DESC=Наш выпуск", "-DESC=вторая строка", "-MAGIC=OURS")
    check(result.returncode == 0, f"HATCH exits with 0: {result.returncode} {result.err}")
    hatched = [n for n in node.names("in") if n.endswith(".tic") and n != "later.tic"]
    check(len(hatched) == 1 and node.exists("in/hatched.zip"), f"the hatch left its TIC and copy: {node.names('in')}")
    if hatched:
        text = node.read(os.path.join("in", hatched[0]))
        check(text == "Area SOFT\r\nFile hatched.zip\r\nCRC %08X\r\nMagic OURS\r\nDesc Наш выпуск\r\n"
                      "LDesc вторая строка\r\nOrigin 2:5020/1\r\nFrom 2:5020/1\r\nTo 2:5020/1\r\n"
                      "Created by Arbolet 2.20/[Linux]\r\nPw %s\r\n" % (crc_of(b"our own release"), HATCH_PW),
              f"the hatch form:\n{text}")
    again = node.run("HATCH", mine, "SOFT")
    check(again.returncode == 2 and catalogue_text(404, mine) in again.err,
          f"hatching again before the TIC run fails: {again.returncode} {again.err}")
    missing = node.run("HATCH", node.file("mine", "none.zip"), "SOFT")
    check(missing.returncode == 2 and catalogue_text(402, node.file("mine", "none.zip")) in missing.err,
          f"a missing file: {missing.returncode} {missing.err}")

    # Run 2: the late file has come; the hatched file is imported.
    node.arrive("later.zip", b"late")
    result = node.run("TIC")
    check(result.returncode == 0, f"run 2 exits with 0: {result.returncode} {result.err}")
    check(node.exists("files/soft/later.zip") and node.exists("files/soft/hatched.zip"),
          "run 2 placed the late and the hatched file")
    listing = node.read("files/soft/files.bbs")
    check("HATCHED.ZIP Наш выпуск\r\n>вторая строка\r\n" in listing, f"the hatched file's description:\n{listing}")
    check("LATER.ZIP A file from 2:5020/2\r\n" in listing, "the late file's description")
    check([n for n in node.names("in") if n.endswith(".tic")] == [], "no TIC left in the inbound")
    # The node's own file goes to every downlink, the uplink included.
    check(node.names("out") == ["139c0002.clo", "139c0003.flo"], f"outbound: {node.names('out')}")
    check(node.flow_lines("139c0002.clo")[:1] == [node.file("files", "soft", "hatched.zip")],
          f"the uplink gets the hatched file: {node.flow_lines('139c0002.clo')}")
    check("\r\n@OURS " + node.file("files", "soft", "hatched.zip") + "\r\n" in node.read("freq.als"),
          "the hatched file's magic name")

    # Run 3: the mailer has sent everything; the passthrough file goes.
    os.remove(node.file("out", "139c0003.flo"))
    result = node.run("TIC")
    check(result.returncode == 0, f"run 3 exits with 0: {result.returncode} {result.err}")
    check(node.names("pass") == [], "the sent passthrough file is cleaned away")
    check(node.logged(catalogue_text(1105, node.file("pass", "p.zip"))), "the cleaning is logged")


def main():
    peers = Peers()
    if peers.skip("every step (the notices are tossed by crashmail)", "crashmail"):
        return peers.verdict(0)
    root = tempfile.mkdtemp(prefix="arbolet-tic-")
    node = make_node()
    try:
        packets = run_one(node)
        toss_notices(node, root, packets)
        runs_after(node)
        if check.failures:
            print(node.read("arbolet.Log"))
    finally:
        node.close()
        if check.failures:
            print_crashmail_log(root, tail=3000)
        shutil.rmtree(root, ignore_errors=True)
    return check.finish("tic_run")


if __name__ == "__main__":
    sys.exit(main())
