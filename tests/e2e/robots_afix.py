#!/usr/bin/env python3
"""The AFIX run end to end, with crashmail as the node's tosser.

Requests made with crashwrite as the links' packets are tossed by crashmail
into the netmail folder, and `arbolet AFIX` answers them there:

1. A link subscribes to an echo that only an uplink offers, leaves a
   passthrough echo, pauses and asks for notices, asks for %Query and
   %Help and writes a line of plain text. Its reply, read by our reader
   and parsed here, greets it, answers line by line and carries the LOC
   and CRA attributes, a MSGID of the node and a REPLY to the request; the
   uplink gets one netmail with +FILES and -PASS; the area control file
   and the configuration hold the changes; the request has its RCV bit and
   its other bytes.
2. The Part's edge cases: an address that is no link, a wrong password
   (whose text never reaches the log), an empty body, a minus mask from a
   link of three echoes, and a netmail without INTL, which is no request.
3. crashmail's SCAN exports every reply and the uplink's request as packets
   for their links, crash and hold flavours as their flow files say.
4. A second AFIX answers nothing again.

Without crashmail and crashwrite nothing can be tossed: the script skips.
"""
import os
import subprocess
import sys
import tempfile

from arbolet_home import test_tool
from checks import Checks
from crashmail_setup import print_logs
from gen_support import catalogue_text
from mail_readers import ftn_tool_fields, parse_msg, parse_pkt
from peers import Peers
from robots_support import RobotHome, crashmail, crashmail_node, crashwrite, full_address, msg_numbers, read_echoes

check = Checks()
TEAR = b"--- Arbolet 2.20/[Linux]"


def oem(text):
    return text.encode("cp866")


def read_back(path):
    """The message as our reader reads it: {key: [values]}."""
    result = subprocess.run([test_tool("ftn_tool"), "read-msg", path], capture_output=True)
    check(result.returncode == 0, f"our reader reads {path}")
    return ftn_tool_fields(result.stdout)


def requests(dirs):
    """The links' requests as crashwrite makes them; returns {name: MSGID}."""
    inb = dirs["inb"]
    crashwrite(inb, "Ivan Petrov", "2:5020/2", "AllFix", "2:5020/1", "secret",
               ["+FILES", "-PASS", "%Pause", "%Notify On", "%Query", "%Help", "Thanks a lot"])
    crashwrite(inb, "Stranger Sysop", "2:5020/77", "AllFix", "2:5020/1", "secret", ["+LINUX"])
    crashwrite(inb, "Ivan Petrov", "2:5020/2", "FileFix", "2:5020/1", "SECREX", ["+LINUX"])
    crashwrite(inb, "Petr Sidorov", "2:5020/4", "AllFix", "2:5020/1", "four", ["-*", "-LINUX"])
    crashwrite(inb, "Ivan Petrov", "2:5020/2", "AllFix", "2:5020/1", "secret", [])


def no_intl_request(netmail, number):
    """A stored netmail to the robot without an INTL kludge, as a DOS editor
    might leave it: its destination has no zone, so it is no request."""
    header = bytearray(190)
    for offset, text in ((0, b"Old Editor"), (36, b"AllFix"), (72, b"secret")):
        header[offset:offset + len(text)] = text
    header[144:163] = b"22 Dec 26  12:00:00"
    for offset, value in ((166, 1), (168, 2), (172, 5020), (174, 5020)):
        header[offset:offset + 2] = value.to_bytes(2, "little")
    path = os.path.join(netmail, "%d.msg" % number)
    with open(path, "wb") as f:
        f.write(bytes(header) + b"+LINUX\r\0")
    return path


def reply_to(messages, name):
    found = [m for m in messages.values() if m["to"] == name and m["subject"] == b"Your AllFix request"]
    return found


def run(root, peers):
    prefs, dirs = crashmail_node(root)
    home = RobotHome(dirs["netmail"])
    try:
        home.write_config()
        home.write_area_control_file([
            ("LINUX", "Files", ["2:5020/3"], ["2:5020/2", "2:5020/4"]),
            ("DOS", "Files", ["2:5020/3"], ["2:5020/4"]),
            ("GAMES", "Files", ["2:5020/3"], ["2:5020/4"]),
            ("PASS", None, ["2:5020/3"], ["2:5020/2"]),
        ])
        requests(dirs)
        tossed = crashmail(prefs, "TOSS")
        check(tossed.returncode == 0, "crashmail tosses the requests")
        numbers = msg_numbers(dirs["netmail"])
        check(len(numbers) == 5, f"five requests in the netmail folder: {numbers}")
        plain = no_intl_request(dirs["netmail"], max(numbers) + 1)
        plain_bytes = open(plain, "rb").read()
        before = {n: open(os.path.join(dirs["netmail"], "%d.msg" % n), "rb").read() for n in numbers}
        msgids = {n: read_back(os.path.join(dirs["netmail"], "%d.msg" % n))["msgid"][0] for n in numbers}

        result = home.run("AFIX")
        check(result.returncode == 0, f"AFIX exits with 0 ({result.returncode}): {result.err}")
        after = msg_numbers(dirs["netmail"])
        messages = {n: parse_msg(open(os.path.join(dirs["netmail"], "%d.msg" % n), "rb").read()) for n in after}

        # Every request is marked received and keeps its other bytes.
        for n in numbers:
            data = open(os.path.join(dirs["netmail"], "%d.msg" % n), "rb").read()
            expected = bytearray(before[n])
            expected[186] |= 0x04
            check(data == bytes(expected), f"request {n} has its RCV bit and nothing else changed")
        check(open(plain, "rb").read() == plain_bytes, "the netmail without INTL is left untouched")

        # The replies.
        ivan = reply_to(messages, b"Ivan Petrov")
        check(len(ivan) == 3, f"Ivan gets three replies: {len(ivan)}")
        stranger = reply_to(messages, b"Stranger Sysop")
        petr = reply_to(messages, b"Petr Sidorov")
        check(len(stranger) == 1 and len(petr) == 1, "the stranger and Petr get one reply each")
        by_reply = {m["kludges"].get(b"REPLY"): m for m in messages.values() if b"REPLY" in m["kludges"]}
        check(set(by_reply) == set(msgids.values()), f"a reply to every request's MSGID: {sorted(by_reply)}")
        for m in messages.values():
            if m["subject"] != b"Your AllFix request":
                continue
            check(m["from"] == b"Arbolet", f"replies are from Arbolet: {m['from']}")
            check(m["kludges"].get(b"MSGID", b"").startswith(b"2:5020/1 "), f"MSGID of the node: {m['kludges']}")
            check(m["kludges"].get(b"INTL", b"").endswith(b" 2:5020/1"), f"INTL from the node: {m['kludges']}")
            check(m["body"][0] in (b"Hi, Ivan!", b"Hi, Stranger!", b"Hi, Petr!"), f"greeting: {m['body'][:1]}")
            check(m["body"][-2:] == [b"", TEAR], f"tear line: {m['body'][-2:]}")
        main = by_reply.get(msgids[numbers[0]])
        if check(main is not None, "the first request is answered"):
            check(main["attr"] == 0x0102, f"LOC and CRA for the crash link: {main['attr']:#x}")
            check((main["dest_net"], main["dest_node"]) == (5020, 2), "the reply goes to 2:5020/2")
            body = main["body"]
            expected = [
                b"Hi, Ivan!", b"", b"> +FILES", oem(catalogue_text(159, "2:5020/3")), oem(catalogue_text(139, "FILES")),
                b"", b"> -PASS", oem(catalogue_text(141, "PASS")),
                b"", b"> %Pause", oem(catalogue_text(167, catalogue_text(165))),
                b"", b"> %Notify On", oem(catalogue_text(164, catalogue_text(165))),
                b"", b"> %Query", b"r  FILES  ...awaiting", b"r  LINUX", b"", oem(catalogue_text(134, 2)),
                oem(catalogue_text(143)),
                b"", b"> %Help", b"Send +TAG to subscribe and -TAG to leave.", b"", b"%List lists the echoes.",
                b"", b"> Thanks a lot", "Пpопускаем...".encode("cp866"), b"", TEAR,
            ]
            check(body == expected, "the reply answers line by line:\n%s\n%s" % (body, expected))
            ours = read_back(os.path.join(dirs["netmail"], "%d.msg" % [n for n in after if messages[n] is main][0]))
            check(ours.get("reply") == [msgids[numbers[0]]] and ours.get("to") == [b"Ivan Petrov"],
                  f"our reader reads the reply back: {ours.get('reply')} {ours.get('to')}")
            check(ours.get("dest") == [b"2:5020/2"] and ours.get("orig") == [b"2:5020/1"],
                  f"addresses read back: {ours.get('orig')} {ours.get('dest')}")
        answer = by_reply.get(msgids[numbers[1]])
        if check(answer is not None, "the stranger is answered"):
            check(answer["body"][1] == oem(catalogue_text(148)), f"the stranger is told he is no link: {answer['body']}")
            check(answer["attr"] == 0x0100, f"LOC only for an address that is no link: {answer['attr']:#x}")
        answer = by_reply.get(msgids[numbers[2]])
        if check(answer is not None, "the wrong password is answered"):
            check(answer["body"][1] == oem(catalogue_text(151)), f"wrong password: {answer['body']}")
        answer = by_reply.get(msgids[numbers[3]])
        if check(answer is not None, "Petr is answered"):
            check(answer["attr"] == 0x0100, f"LOC for a normal link: {answer['attr']:#x}")
            check(answer["body"][1:-2] == [b"", b"> -*", oem(catalogue_text(141, "DOS")),
                                           oem(catalogue_text(141, "GAMES")), oem(catalogue_text(141, "LINUX")),
                                           b"", b"> -LINUX"], f"Petr leaves his three echoes: {answer['body']}")
        answer = by_reply.get(msgids[numbers[4]])
        if check(answer is not None, "the empty request is answered"):
            check(answer["body"] == [b"Hi, Ivan!", b"", TEAR], f"an empty request: {answer['body']}")

        # The uplink's request.
        uplink = [m for m in messages.values() if m["to"] == b"Allfix"]
        if check(len(uplink) == 1, f"one netmail to the uplink: {len(uplink)}"):
            m = uplink[0]
            check(m["subject"] == b"uppw", f"the uplink's password as the subject: {m['subject']}")
            check((m["dest_net"], m["dest_node"]) == (5020, 3), "to the uplink 2:5020/3")
            check(m["attr"] == 0x0300, f"LOC and HLD for the hold uplink: {m['attr']:#x}")
            check(m["body"] == [b"+FILES", b"-PASS", TEAR], f"the lines for the uplink: {m['body']}")

        # The files hold what the replies say.
        echoes = read_echoes(home.file("FileArea.Ctl"))
        check("PASS" not in echoes, "the passthrough echo left without downlinks is gone")
        files = echoes.get("FILES")
        if check(files is not None, "the echo FILES is in the area control file"):
            check(files["state"] == "Awaiting" and files["area"] is None, f"FILES awaits its files: {files}")
            check([full_address(a) for a in files["uplinks"]] == ["2:5020/3"], f"FILES from 2:5020/3: {files}")
            check([full_address(a) for a in files["downlinks"]] == ["2:5020/2"], f"FILES to 2:5020/2: {files}")
        for tag, downlinks in (("LINUX", ["2:5020/2"]), ("DOS", []), ("GAMES", [])):
            got = [full_address(a) for a in echoes.get(tag, {}).get("downlinks", [])]
            check(got == downlinks, f"{tag} goes to {downlinks}: {got}")
        config = home.read("arbolet.Cfg")
        link = [line for line in config.split("\r\n") if line.startswith("2:5020/2,")]
        check(link and "Notify" in link[0] and "Pause" in link[0] and "Crash" in link[0],
              f"the link's flags are saved: {link}")
        log = home.log_lines()
        check(not any("SECREX" in line.upper() for line in log), "the wrong password never reaches the log")
        check(any(line == "? " + catalogue_text(150, "Ivan Petrov", "2:5020/2") for line in log),
              "the wrong password is logged with its sender")
        check(any(line == "? " + catalogue_text(147, "Stranger Sysop", "2:5020/77") for line in log),
              "the stranger is logged")

        # crashmail exports every reply and the uplink's request.
        scanned = crashmail(prefs, "SCAN")
        check(scanned.returncode == 0, "crashmail scans the folder")
        exported = {}
        for directory in (dirs["outb"], dirs["pkt"]):
            for name in os.listdir(directory):
                path = os.path.join(directory, name)
                with open(path, "rb") as f:
                    data = f.read()
                if data[18:20] != b"\x02\x00":
                    continue
                packet = parse_pkt(data)
                exported.setdefault(name.lower()[-3:], []).append(packet)
        flows = {kind: sorted(m["to"] for p in packets for m in p["messages"]) for kind, packets in exported.items()}
        check(flows.get("cut") == [b"Ivan Petrov"] * 3, f"the crash link's replies go crash: {flows}")
        check(flows.get("hut") == [b"Allfix"], f"the hold uplink's request goes on hold: {flows}")
        # Normal mail waits in crashmail's packet directory to be packed.
        normal = {m["to"]: p["dest"] for p in exported.get("pkt", []) for m in p["messages"]}
        check(normal == {b"Petr Sidorov": (2, 5020, 4), b"Stranger Sysop": (2, 5020, 2)},
              f"the normal replies go normal, the stranger's by its route: {normal}")
        for packets in exported.values():
            for p in packets:
                for m in p["messages"]:
                    check(b"MSGID" in m["kludges"] and b"INTL" in m["kludges"], f"kludges exported: {m['kludges']}")
                    if m["to"] != b"Allfix":
                        check(b"REPLY" in m["kludges"], f"REPLY exported: {m['kludges']}")

        # A second run answers nothing.
        count = len(msg_numbers(dirs["netmail"]))
        again = home.run("AFIX")
        check(again.returncode == 0, "the second AFIX exits with 0")
        check(len(msg_numbers(dirs["netmail"])) == count, "the second AFIX writes nothing")
    finally:
        if check.failures:
            print_logs(home, root)
        home.close()


def main():
    peers = Peers()
    if peers.skip("every step (the requests are tossed by crashmail)", "crashmail", "crashwrite"):
        return peers.verdict(0)
    with tempfile.TemporaryDirectory() as root:
        run(root, peers)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
