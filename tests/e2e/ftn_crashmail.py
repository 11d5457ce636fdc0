#!/usr/bin/env python3
"""Packets and stored netmail exchanged with crashmail, a real tosser.

1. A netmail that crashmail tosses into a *.msg file is read by our stored
   message reader with the right header fields and kludges.
2. A netmail written as a new message of our netmail folder (2.msg in an
   empty folder) is exported by crashmail's SCAN into a packet for its
   destination.
3. A packet we write (netmail and echomail) is tossed by crashmail into
   *.msg files whose From, To, Subject, addresses and body are ours.

Our side is driven through ftn_tool (built into the tests directory); the
files crashmail writes are parsed here independently.
"""
import os
import subprocess
import sys
import tempfile

from arbolet_home import RESOURCES, test_tool
from checks import Checks
from crashmail_setup import print_crashmail_log, write_crashmail_prefs
from mail_readers import ftn_tool_fields, parse_msg, parse_pkt
from peers import Peers

check = Checks()


def tool_path():
    return test_tool("ftn_tool")


def run(args, stdin=b"", cwd=None):
    result = subprocess.run(args, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd)
    if result.returncode != 0:
        print("command failed:", args, result.stdout.decode("cp866", "replace"),
              result.stderr.decode("cp866", "replace"))
    return result


def write_prefs(root):
    return write_crashmail_prefs(root, ("netmail", "echo", "bad"), [
        'NODE 2:5020/2 "" "PASSW" PACKNETMAIL',
        'ROUTE "*:*/*.*" "2:5020/2" 2:5020/1',
        'NETMAIL "NETMAIL" 2:5020/1 MSG "{netmail}"',
        'AREA "BAD" 2:5020/1 MSG "{bad}"',
        'AREA "R50.TEST" 2:5020/1 MSG "{echo}"',
        "EXPORT 2:5020/2",
    ])


def crashmail(prefs, *words):
    result = run(["crashmail", "SETTINGS", prefs, *words])
    check(result.returncode == 0, f"crashmail {' '.join(words)} succeeds")
    return result


def tossed(dirs, folder="netmail", kind="netmail"):
    """The one message crashmail tossed into `folder` (1.msg, its high-water
    mark, aside), parsed; None when there is not exactly one."""
    names = [n for n in msg_files(dirs[folder]) if n != "1.msg"]
    check(len(names) == 1, f"one {kind} tossed: {names}")
    if len(names) != 1:
        return None
    with open(os.path.join(dirs[folder], names[0]), "rb") as f:
        return parse_msg(f.read())


def toss(prefs, dirs):
    """crashmail tosses the packet in its inbound, none of it as bad mail."""
    crashmail(prefs, "TOSS")
    check(not os.listdir(dirs["inb"]), "crashmail took the packet")
    check(not msg_files(dirs["bad"]), "nothing went to the bad area")


def msg_files(directory):
    return sorted((f for f in os.listdir(directory) if f.lower().endswith(".msg")),
                  key=lambda name: int(name.split(".")[0]))


# Cyrillic in CP866: "Привет, мир" and a name.
CYRILLIC_LINE = "Привет, мир".encode("cp866")
CYRILLIC_NAME = "Иван Петров".encode("cp866")


def crashmail_netmail_is_read_by_stored_message(tool, root):
    prefs, dirs = write_prefs(root)
    text = os.path.join(root, "text.txt")
    with open(text, "wb") as f:
        f.write(b"Hello there\n" + CYRILLIC_LINE + b"\n")
    run(["crashwrite", "DIR", dirs["inb"], "FROMNAME", "Link Sysop", "FROMADDR", "2:5020/2.5",
         "TONAME", "Test Sysop", "TOADDR", "2:5020/1", "SUBJECT", "Netmail test", "TEXT", text,
         "PASSWORD", "PASSW"])
    crashmail(prefs, "TOSS")
    names = [n for n in msg_files(dirs["netmail"]) if n != "1.msg"]
    check(len(names) == 1, f"crashmail tossed one netmail (found {names})")
    if not names:
        return
    result = run([tool, "read-msg", os.path.join(dirs["netmail"], names[0])])
    check(result.returncode == 0, "our reader reads crashmail's message")
    got = ftn_tool_fields(result.stdout)
    check(got.get("from") == [b"Link Sysop"], f"From read back: {got.get('from')}")
    check(got.get("to") == [b"Test Sysop"], f"To read back: {got.get('to')}")
    check(got.get("subject") == [b"Netmail test"], f"Subject read back: {got.get('subject')}")
    check(got.get("orig") == [b"2:5020/2.5"], f"origin from INTL and FMPT: {got.get('orig')}")
    check(got.get("dest") == [b"2:5020/1"], f"destination from INTL: {got.get('dest')}")
    msgid = got.get("msgid", [b""])[0]
    check(msgid.startswith(b"2:5020/2.5 "), f"MSGID kludge taken: {msgid}")
    lines = got.get("line", [])
    check(b"Hello there" in lines and CYRILLIC_LINE in lines, f"body lines: {lines}")
    check(not any(line.startswith(b"\x01MSGID") or line.startswith(b"\x01INTL") for line in lines),
          "known kludges are not body lines")


def folder_netmail_is_exported_by_scan(tool, root):
    prefs, dirs = write_prefs(root)
    description = (b"from " + CYRILLIC_NAME + b"\nto Link Sysop\norig 2:5020/1\ndest 2:5020/2\n"
                   b"subject Reply from us\nattr 257\nline Reply body\nline " + CYRILLIC_LINE + b"\n")
    result = run([tool, "new-netmail", dirs["netmail"]], stdin=description)
    check(result.returncode == 0, "new-netmail succeeds")
    written = result.stdout.strip().decode()
    check(os.path.basename(written) == "2.msg", f"an empty folder starts at 2.msg, got {written}")
    crashmail(prefs, "SCAN")
    packets = [f for f in os.listdir(dirs["pkt"]) if f.endswith(".pkt")]
    check(len(packets) == 1, f"SCAN made one packet: {packets}")
    flow = [f for f in os.listdir(dirs["outb"]) if f.lower().endswith("flo")]
    check(flow == ["139c0002.flo"], f"the packet is queued for 2:5020/2: {flow}")
    if not packets:
        return
    with open(os.path.join(dirs["pkt"], packets[0]), "rb") as f:
        packet = parse_pkt(f.read())
    check(packet["dest"] == (2, 5020, 2), f"packet for the destination: {packet['dest']}")
    check(len(packet["messages"]) == 1, "the packet holds our message")
    if not packet["messages"]:
        return
    m = packet["messages"][0]
    check(m["from"] == CYRILLIC_NAME and m["to"] == b"Link Sysop" and m["subject"] == b"Reply from us",
          f"header texts: {m['from']} {m['to']} {m['subject']}")
    check(m["orig"] == (5020, 1) and m["dest"] == (5020, 2), f"header addresses: {m['orig']} {m['dest']}")
    check(b"\x01INTL 2:5020/2 2:5020/1" in m["lines"], f"INTL kept: {m['lines']}")
    check(b"Reply body" in m["lines"] and CYRILLIC_LINE in m["lines"], f"body exported: {m['lines']}")


def our_packet_is_tossed(tool, root):
    prefs, dirs = write_prefs(root)
    description = b"".join([
        b"packet 2:5020/2 2:5020/1 PASSW\n",
        b"message\nfrom " + CYRILLIC_NAME + b"\nto Test Sysop\norig 2:5020/2.7\ndest 2:5020/1\n",
        b"subject Our netmail\nattr 1\nflags NPD\nline First line\nline " + CYRILLIC_LINE + b"\n",
        b"message\narea R50.TEST\nfrom Echo Writer\nto All\norig 2:5020/2\nsubject Our echo\nattr 256\n",
        b"line Echo body\nline --- ftn_tool\nline  * Origin: Test node (2:5020/2)\n",
        b"line SEEN-BY: 5020/2\nkludge PATH: 5020/2\n",
    ])
    result = run([tool, "write-pkt", dirs["inb"]], stdin=description)
    check(result.returncode == 0, "write-pkt succeeds")
    name = os.path.basename(result.stdout.strip().decode())
    check(name == name.lower() and name.endswith(".pkt") and len(name) == 12, f"packet name {name}")
    toss(prefs, dirs)

    m = tossed(dirs)
    if m is not None:
        check(m["from"] == CYRILLIC_NAME, f"netmail From: {m['from']}")
        check(m["to"] == b"Test Sysop", f"netmail To: {m['to']}")
        check(m["subject"] == b"Our netmail", f"netmail Subject: {m['subject']}")
        check((m["orig_net"], m["orig_node"], m["dest_net"], m["dest_node"]) == (5020, 2, 5020, 1),
              f"netmail addresses: {m}")
        check(b"\x01INTL 2:5020/1 2:5020/2" in m["lines"], f"netmail INTL: {m['lines']}")
        check(b"\x01FMPT 7" in m["lines"], f"netmail FMPT: {m['lines']}")
        check(any(line.startswith(b"\x01MSGID: 2:5020/2.7 ") for line in m["lines"]), "netmail MSGID")
        body = [line for line in m["lines"] if not line.startswith(b"\x01")]
        check(body[:2] == [b"First line", CYRILLIC_LINE], f"netmail body: {body}")

    m = tossed(dirs, "echo", "echomail")
    if m is not None:
        check(m["from"] == b"Echo Writer" and m["to"] == b"All" and m["subject"] == b"Our echo",
              f"echomail header: {m}")
        check(any(line.startswith(b"\x01MSGID: 2:5020/2 ") for line in m["lines"]), "echomail MSGID")
        check(b" * Origin: Test node (2:5020/2)" in m["lines"], f"origin line: {m['lines']}")
        body = [line for line in m["lines"] if not line.startswith(b"\x01")]
        check(body[:3] == [b"Echo body", b"--- ftn_tool", b" * Origin: Test node (2:5020/2)"],
              f"echomail body: {body}")


def post(root, inbound, area, to, dest, subject, body, sender="Arbolet"):
    """A message posted through MessagePoster, as the robots post theirs."""
    result = run([test_tool("outbound_tool"), RESOURCES, os.path.join(root, "post.log"), root, "post", inbound,
                  "2:5020/1.5", "2:5020/1", area, sender, to, dest, subject, "PASSW"],
                 stdin=b"\n".join(body) + b"\n")
    check(result.returncode == 0, f"posting to {area} succeeds")


def posted_packets_are_tossed(tool, root):
    prefs, dirs = write_prefs(root)
    # The robot writes from a point of the node, which the tosser must know
    # as a link of the echo it posts to.
    with open(prefs) as f:
        text = f.read()
    text = text.replace('ROUTE', 'NODE 2:5020/1.5 "" "PASSW"\nROUTE')
    text = text.replace("EXPORT 2:5020/2", "EXPORT 2:5020/2 2:5020/1.5")
    with open(prefs, "w") as f:
        f.write(text)
    # CP866 "Новые файлы": the poster writes the capital Н as a Latin H.
    cyrillic = "Новые файлы".encode("cp866")
    post(root, dirs["inb"], "Netmail", "Test Sysop", "2:5020/1", "New files", [b"Report", cyrillic])
    post(root, dirs["inb"], "R50.TEST", "All", "2:5020/1", "Echo report", [b"Echo line"])
    check(len(os.listdir(dirs["inb"])) == 2, f"two packets posted: {os.listdir(dirs['inb'])}")
    crashmail(prefs, "TOSS")
    check(not os.listdir(dirs["inb"]), "crashmail took both packets")
    check(not msg_files(dirs["bad"]), "nothing went to the bad area")

    m = tossed(dirs)
    if m is not None:
        check((m["from"], m["to"], m["subject"]) == (b"Arbolet", b"Test Sysop", b"New files"),
              f"netmail header: {m}")
        check(any(line.startswith(b"\x01MSGID: 2:5020/1.5 ") for line in m["lines"]), "netmail MSGID")
        check(b"\x01PID: Arbolet 2.20/[Linux]" in m["lines"], f"netmail PID: {m['lines']}")
        body = [line for line in m["lines"] if not line.startswith(b"\x01")]
        check(body[:2] == [b"Report", b"H" + cyrillic[1:]], f"netmail body: {body}")

    m = tossed(dirs, "echo", "echomail")
    if m is not None:
        check((m["from"], m["to"], m["subject"]) == (b"Arbolet", b"All", b"Echo report"),
              f"echomail header: {m}")
        check(b"Echo line" in m["lines"], f"echomail body: {m['lines']}")


def control_bytes_in_posted_text_stay_text(tool, root):
    """A report whose lines hold zero bytes, CRs and kludge marks (as an
    uploaded FILE_ID.DIZ can) is one message with its text, and none of it
    becomes a kludge or a message of its own."""
    prefs, dirs = write_prefs(root)
    every_byte = bytes(b for b in range(32) if b != 10)  # LF ends a line of the tool's input
    body = [
        b"before\0after",
        b"one\rtwo",
        b"\x01INTL 2:5020/1 2:5020/666",
        b"\rx\x01FMPT 9",
        b"\0\x01" + b"FLAGS IMM",
        b"all" + every_byte + b"end",
    ] + [bytes([b]) + b"start" for b in every_byte] + [b"last line"]
    post(root, dirs["inb"], "Netmail", "Test Sysop", "2:5020/1", "Forged?", body)
    toss(prefs, dirs)
    m = tossed(dirs)
    if m is None:
        return
    check((m["from"], m["to"], m["subject"]) == (b"Arbolet", b"Test Sysop", b"Forged?"), f"header: {m}")
    kludges = [line for line in m["lines"] if line.startswith(b"\x01")]
    intl = [line for line in kludges if line.startswith(b"\x01INTL")]
    check(intl == [b"\x01INTL 2:5020/1 2:5020/1"], f"only our INTL: {intl}")
    check([line for line in kludges if line.startswith(b"\x01FMPT")] == [b"\x01FMPT 5"], f"only our FMPT: {kludges}")
    check(not any(line.startswith(b"\x01FLAGS") and b"IMM" in line for line in kludges), f"no forged FLAGS: {kludges}")
    text = [line for line in m["lines"] if not line.startswith(b"\x01")]
    expected = [
        b"beforeafter",
        b"one two",
        b"@INTL 2:5020/1 2:5020/666",
        b" x\x01FMPT 9",
        b"@FLAGS IMM",
        b"all" + every_byte.replace(b"\0", b"").replace(b"\r", b" ") + b"end",
    ] + [{0: b"", 1: b"@", 13: b" "}.get(b, bytes([b])) + b"start" for b in every_byte] + [b"last line"]
    check(text[:len(expected)] == expected, f"the text is all there, as text: {text}")


def long_header_texts_are_cut_for_the_tosser(tool, root):
    """A Poster line with a 40-byte From and an 80-byte Subject: crashmail
    refuses a whole packet with longer header texts than FTS-0001's."""
    prefs, dirs = write_prefs(root)
    sender = b"Arbolet file robot of the node 2:5020/1."
    subject = b"New files in the areas of the node, from the robot, with a very long line"
    sender, subject = sender[:40].ljust(40, b"x"), subject[:80].ljust(80, b"y")
    post(root, dirs["inb"], "Netmail", "Test Sysop", "2:5020/1", subject, [b"Report"], sender=sender)
    toss(prefs, dirs)
    m = tossed(dirs)
    if m is None:
        return
    check(m["from"] == sender[:35], f"From cut to 35 bytes: {m['from']}")
    check(m["subject"] == subject[:71], f"Subject cut to 71 bytes: {m['subject']}")
    check(b"Report" in m["lines"], f"body: {m['lines']}")


def new_netmail(tool, directory, subject):
    """A new message of our netmail folder to the link; its file name."""
    description = (b"from Test Sysop\nto Link Sysop\norig 2:5020/1\ndest 2:5020/2\nsubject " + subject +
                   b"\nattr 257\nline Body of " + subject + b"\n")
    result = run([tool, "new-netmail", directory], stdin=description)
    check(result.returncode == 0, "new-netmail succeeds")
    return os.path.basename(result.stdout.strip().decode())


def exported_subjects(dirs):
    """The subjects of the messages in the packets SCAN made; the packets go."""
    subjects = []
    for name in sorted(os.listdir(dirs["pkt"])):
        path = os.path.join(dirs["pkt"], name)
        with open(path, "rb") as f:
            subjects += [m["subject"] for m in parse_pkt(f.read())["messages"]]
        os.remove(path)
    return subjects


def new_netmail_is_numbered_above_the_high_water_mark(tool, root):
    """crashmail keeps in 1.msg the highest number it has scanned and exports
    nothing at or below it; once the sent messages are deleted, our next
    message must still be numbered above the mark."""
    prefs, dirs = write_prefs(root)
    sent = [new_netmail(tool, dirs["netmail"], b"Sent %d" % i) for i in range(3)]
    check(sent == ["2.msg", "3.msg", "4.msg"], f"numbered from 2: {sent}")
    crashmail(prefs, "SCAN")
    check(sorted(exported_subjects(dirs)) == [b"Sent 0", b"Sent 1", b"Sent 2"], "the first three are exported")
    check("1.msg" in os.listdir(dirs["netmail"]), "crashmail wrote its high-water mark")
    for name in sent:
        os.remove(os.path.join(dirs["netmail"], name))
    name = new_netmail(tool, dirs["netmail"], b"After the mark")
    check(name == "5.msg", f"numbered above the mark: {name}")
    crashmail(prefs, "SCAN")
    check(exported_subjects(dirs) == [b"After the mark"], "SCAN exports the new message")


def main():
    peers = Peers()
    if peers.skip("every step (each runs crashmail)", "crashmail", "crashwrite"):
        return peers.verdict(0)
    tool = tool_path()
    if not os.path.exists(tool):
        print(f"FAIL: {tool} not built")
        return 1
    for test in (crashmail_netmail_is_read_by_stored_message, folder_netmail_is_exported_by_scan,
                 our_packet_is_tossed, posted_packets_are_tossed, control_bytes_in_posted_text_stay_text,
                 long_header_texts_are_cut_for_the_tosser, new_netmail_is_numbered_above_the_high_water_mark):
        with tempfile.TemporaryDirectory() as root:
            print("--", test.__name__)
            before = len(check.failures)
            test(tool, root)
            if len(check.failures) != before:
                print_crashmail_log(root)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
