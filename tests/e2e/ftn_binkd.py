#!/usr/bin/env python3
"""Files queued in the outbound are sent by binkd, a real mailer.

Our node 2:5020/1 runs binkd on 127.0.0.1; its link 2:5020/2 is a second
binkd with a configuration of its own. Files are queued through
outbound_tool (built into the tests directory), which calls QueueFile.

1. A file and its TIC queued while the link is free go into the link's
   flow file, as a plain line and a "^" line.
2. Our binkd polls the link and sends that file, big and at a limited rate,
   so that it holds the link's busy flag for a while. The file queued
   meanwhile waits in the holding file; the flow file stays as it was. The
   link receives the first file and TIC intact; binkd deletes the "^" TIC,
   keeps the file, removes the flow file and leaves the holding file alone.
3. With the flag free, the next queueing moves the held lines into the flow
   file and deletes the holding file.
4. Cleaning the passthrough directory deletes the sent file and keeps the
   queued ones.
5. While we hold the link's busy flag, a poll of binkd sends nothing and
   leaves the flow file alone; once we release it, the next poll sends the
   rest, and cleaning then deletes those files too.
6. On a UTF-8 system, a file in a Cyrillic passthrough directory and one in
   a Cyrillic area are queued under their names in UTF-8, sent, and cleaned
   up (the passthrough file only once it is sent).
7. A link in zone 1 of our zone-2 node is queued in the zone's directory
   beside the outbound (outb.001), where binkd looks for it and for its busy
   flag, and receives its file.

Every binkd started here runs in the foreground in a process group of its
own and is killed at the end, whatever happens.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from arbolet_home import RESOURCES, test_tool
from binkd_peer import (Binkds, find_binkd, finish, free_port, port_open, show_consoles, stop, wait_for,
                        write_side_config)
from checks import Checks
from gen_support import catalogue_text
from peers import Peers

OUR_NODE = "2:5020/1"
LINK = "2:5020/2"
LINK_BASE = "139c0002"  # net 5020 and node 2 in hexadecimal, as binkd names them
NORMAL = "1"
# The first file is big and sent at 40 KB/s, so that the session (and binkd's
# hold on the link's busy flag) lasts about 20 seconds: far longer than the
# 5 seconds our queueing insists on the flag.
BIG = 800 * 1024
SLOW_SENDING = "-bw 40k "

check = Checks()


def tool_path():
    return test_tool("outbound_tool")


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Node:
    """Our side: outbound, files to send, and the tool that queues them."""

    def __init__(self, root, link=LINK, link_base=LINK_BASE):
        self.root = root
        self.link = link
        self.link_base = link_base
        self.outbound = os.path.join(root, "ours", "outb")
        self.passthrough = os.path.join(root, "pass")
        self.tics = os.path.join(root, "tic")
        self.log = os.path.join(root, "arbolet.Log")
        os.makedirs(self.outbound)
        os.makedirs(self.passthrough)
        os.makedirs(self.tics)
        self.sent = {}

    def make(self, name, size=5000):
        """A file in the passthrough directory and its TIC; returns both paths."""
        data = os.path.join(self.passthrough, name)
        body = os.urandom(size)
        with open(data, "wb") as f:
            f.write(body)
        tic = os.path.join(self.tics, name.split(".")[0] + ".tic")
        tic_body = f"Area TESTECHO\r\nFile {name}\r\nFrom {OUR_NODE}\r\nTo {self.link}\r\n".encode()
        with open(tic, "wb") as f:
            f.write(tic_body)
        self.sent[os.path.basename(data)] = body
        self.sent[os.path.basename(tic)] = tic_body
        return data, tic

    def tool(self, *args):
        result = subprocess.run([tool_path(), RESOURCES, self.log, self.outbound, "primary=" + OUR_NODE, *args],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if result.returncode != 0:
            print("outbound_tool failed:", args, result.stderr.decode("cp866", "replace"))
        return result.returncode

    def queue(self, data, tic):
        # The tool takes its paths as the program holds them, in CP866.
        return self.tool("queue", self.link, NORMAL, data.encode("cp866"), tic.encode("cp866"))

    def flow(self, directory=None):
        return os.path.join(directory or self.outbound, self.link_base + ".flo")

    def holding(self):
        return os.path.join(self.outbound, self.link_base + ".hhh")

    def flag(self, directory=None):
        return os.path.join(directory or self.outbound, self.link_base + ".bsy")

    def log_lines(self):
        return read(self.log).split(b"\r\n") if os.path.exists(self.log) else []


def lines_of(*pairs):
    """Flow lines as binkd reads them: the paths in the system's UTF-8."""
    return b"".join(data.encode() + b"\r\n^" + tic.encode() + b"\r\n" for data, tic in pairs)


def run(binkds, root):
    ours = Node(root)
    our_port, link_port = free_port(), free_port()
    our_config = write_side_config(root, "ours", OUR_NODE, LINK, our_port, link_port, SLOW_SENDING)
    link_config = write_side_config(root, "link", LINK, OUR_NODE, link_port, our_port, "")
    inbound = os.path.join(root, "link", "inb")

    def received(pairs):
        for data, tic in pairs:
            for path in (data, tic):
                name = os.path.basename(path)
                copy = os.path.join(inbound, name)
                check(os.path.exists(copy) and read(copy) == ours.sent[name], f"the link received {name} intact")
            check(not os.path.exists(tic), f"binkd deleted the ^TIC {os.path.basename(tic)} after sending it")
            check(os.path.exists(data), f"binkd kept {os.path.basename(data)} after sending it")

    # 1. The link is free: the lines go into the flow file.
    first = ours.make("first.zip", BIG)
    check(ours.queue(*first) == 0, "queueing the first file succeeds")
    check(read(ours.flow()) == lines_of(first), "the flow file holds the first file and its ^TIC")

    link = binkds.start(os.path.join(root, "link.console"), "-s", link_config)
    check(wait_for(lambda: port_open(link_port), 20), "the link's binkd listens")

    # 2. Our binkd sends the big first file slowly, holding the link's flag
    #    for the whole session.
    caller = binkds.start(os.path.join(root, "ours.console"), "-p", "-P", LINK, our_config)
    check(wait_for(lambda: os.path.exists(ours.flag()), 20), "binkd takes the link's busy flag")
    second = ours.make("second.zip")
    check(ours.queue(*second) == 0, "queueing while the link is busy succeeds")
    check(os.path.exists(ours.flag()), "binkd still holds the flag after our retries")
    check(caller.poll() is None, "binkd is still sending after our retries")
    check(os.path.exists(ours.flow()) and read(ours.flow()) == lines_of(first),
          "the flow file is untouched while binkd holds the flag")
    check(os.path.exists(ours.holding()) and read(ours.holding()) == lines_of(second),
          "the second file waits in the holding file")
    check(b"? " + catalogue_text(1064).encode("cp866") in ours.log_lines(), "the busy link is logged as a warning")
    finish(caller, check)
    check(not os.path.exists(ours.flag()), "binkd lets go of the flag")
    received([first])
    check(not os.path.exists(ours.flow()), "binkd removed the flow file once everything was sent")
    check(os.path.exists(ours.holding()), "binkd leaves the holding file alone")

    # 3. The flag is free: the held lines join the flow file first.
    third = ours.make("third.zip")
    check(ours.queue(*third) == 0, "queueing after the busy spell succeeds")
    check(not os.path.exists(ours.holding()), "the holding file is gone")
    check(os.path.exists(ours.flow()) and read(ours.flow()) == lines_of(second, third),
          "the flow file holds the held file and then the new one")
    holding_text = catalogue_text(1071, ours.holding()).encode("cp866")
    check(b"  " + holding_text in ours.log_lines(), "moving the holding file is logged")
    check(not os.path.exists(ours.flag()), "no busy flag of ours is left behind")

    # 4. Passthrough files stay while a flow file names them.
    check(ours.tool("clean", ours.passthrough) == 0, "cleaning the passthrough directory succeeds")
    check(not os.path.exists(first[0]), "the sent first file is deleted from the passthrough directory")
    check(os.path.exists(second[0]) and os.path.exists(third[0]), "queued passthrough files are kept")

    # 5. binkd keeps off the link while we hold its flag...
    check(ours.tool("take-flag", LINK) == 0, "we take the link's busy flag")
    caller = binkds.start(os.path.join(root, "ours.console"), "-p", "-P", LINK, our_config)
    finish(caller, check)
    check(read(ours.flow()) == lines_of(second, third), "binkd does not touch the flow file under our flag")
    check(not os.path.exists(os.path.join(inbound, os.path.basename(second[0]))),
          "binkd sends nothing under our flag")
    check(ours.tool("release-flag", LINK) == 0 and not os.path.exists(ours.flag()), "we release the flag")

    # ...and the next poll sends the rest.
    caller = binkds.start(os.path.join(root, "ours.console"), "-p", "-P", LINK, our_config)
    finish(caller, check)
    stop(link)
    received([second, third])
    check(not os.path.exists(ours.flow()), "binkd removed the flow file again")
    check(ours.tool("clean", ours.passthrough) == 0, "cleaning after sending succeeds")
    check(not os.path.exists(second[0]) and not os.path.exists(third[0]), "sent passthrough files are deleted")


def start_pair(binkds, root, ours, link_address):
    """Configurations for our node and a link, and the link's binkd
    listening; returns our configuration, the link's inbound and its binkd."""
    our_port, link_port = free_port(), free_port()
    our_config = write_side_config(root, "ours", OUR_NODE, link_address, our_port, link_port, "")
    link_config = write_side_config(root, "link", link_address, OUR_NODE, link_port, our_port, "")
    link = binkds.start(os.path.join(root, "link.console"), "-s", link_config)
    check(wait_for(lambda: port_open(link_port), 20), "the link's binkd listens")
    return our_config, os.path.join(root, "link", "inb"), link


def cyrillic_names(binkds, root):
    """Names are held in CP866; binkd opens what the flow file says, so the
    lines must be in the system's character set (UTF-8 here)."""
    ours = Node(root)
    ours.passthrough = os.path.join(root, "транзит")
    os.makedirs(ours.passthrough)
    area = os.path.join(root, "Файлы", "Утилиты")
    os.makedirs(area)
    passing = ours.make("пакет.zip")
    kept = os.path.join(area, "утилита.zip")
    with open(kept, "wb") as f:
        f.write(os.urandom(3000))
    with open(kept, "rb") as f:
        ours.sent[os.path.basename(kept)] = f.read()
    kept_tic = os.path.join(ours.tics, "kept.tic")
    with open(kept_tic, "wb") as f:
        f.write(b"Area TESTECHO\r\n")
    ours.sent["kept.tic"] = b"Area TESTECHO\r\n"
    check(ours.queue(*passing) == 0 and ours.queue(kept, kept_tic) == 0, "queueing Cyrillic names succeeds")
    check(os.path.exists(ours.flow()) and read(ours.flow()) == lines_of(passing, (kept, kept_tic)),
          "the flow file names the files in UTF-8")
    check(ours.tool("clean", ours.passthrough.encode("cp866")) == 0, "cleaning before sending succeeds")
    check(os.path.exists(passing[0]), "a queued Cyrillic passthrough file is kept")

    our_config, inbound, link = start_pair(binkds, root, ours, LINK)
    binkds.poll(os.path.join(root, "ours.console"), LINK, our_config, check)
    stop(link)
    for path in (passing[0], passing[1], kept, kept_tic):
        name = os.path.basename(path)
        copy = os.path.join(inbound, name)
        check(os.path.exists(copy) and read(copy) == ours.sent[name], f"the link received {name} intact")
    check(not os.path.exists(ours.flow()), "binkd removed the flow file once everything was sent")
    check(ours.tool("clean", ours.passthrough.encode("cp866")) == 0, "cleaning after sending succeeds")
    check(not os.path.exists(passing[0]), "the sent passthrough file is deleted")
    check(os.path.exists(kept), "the area's file stays")


def zone_one_link(binkds, root):
    """binkd keeps every zone but its own (the domain's zone 2) beside the
    outbound, in outb.001 for zone 1."""
    zone_link = "1:100/5"
    ours = Node(root, zone_link, "00640005")
    zone_outbound = ours.outbound + ".001"
    data = ours.make("zone.zip")
    check(ours.queue(*data) == 0, "queueing for the zone-1 link succeeds")
    check(os.path.exists(ours.flow(zone_outbound)) and read(ours.flow(zone_outbound)) == lines_of(data),
          "the flow file is in the zone's directory")
    check(not os.listdir(ours.outbound), "nothing for the zone-1 link in the primary zone's outbound")

    our_config, inbound, link = start_pair(binkds, root, ours, zone_link)
    # Our busy flag is where binkd looks for it: it sends nothing meanwhile.
    check(ours.tool("take-flag", zone_link) == 0 and os.path.exists(ours.flag(zone_outbound)),
          "we take the zone-1 link's busy flag in the zone's directory")
    binkds.poll(os.path.join(root, "ours.console"), zone_link, our_config, check)
    check(not os.path.exists(os.path.join(inbound, "zone.zip")), "binkd sends nothing under our flag")
    check(ours.tool("release-flag", zone_link) == 0, "we release the flag")
    binkds.poll(os.path.join(root, "ours.console"), zone_link, our_config, check)
    stop(link)
    copy = os.path.join(inbound, "zone.zip")
    check(os.path.exists(copy) and read(copy) == ours.sent["zone.zip"], "the zone-1 link received its file")
    check(not os.path.exists(ours.flow(zone_outbound)), "binkd removed the zone's flow file")


def main():
    peers = Peers()
    binkd = find_binkd(peers)
    if peers.skip("every step (each runs binkd)", "binkd"):
        return peers.verdict(0)
    if not os.access(tool_path(), os.X_OK):
        print("outbound_tool not built:", tool_path())
        return 1
    # A test run that is stopped from outside still stops its binkd processes.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    # Names reach the file system, the flow files and binkd in UTF-8.
    os.environ["LC_ALL"] = "C.UTF-8"
    binkds = Binkds(binkd)
    for scenario in (run, cyrillic_names, zone_one_link):
        print("--", scenario.__name__)
        before = len(check.failures)
        root = tempfile.mkdtemp(prefix="arbolet-binkd-")
        try:
            scenario(binkds, root)
        finally:
            binkds.stop_all()
            if len(check.failures) != before:
                show_consoles(root)
            shutil.rmtree(root, ignore_errors=True)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
