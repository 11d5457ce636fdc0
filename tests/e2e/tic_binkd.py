#!/usr/bin/env python3
"""The TIC run with a real mailer: binkd for our node 2:5020/1 and binkd for
its link 2:5020/2, both on 127.0.0.1.

1. The link's binkd holds a file and its TIC for us; our binkd polls it and
   receives both into our inbound; the next `arbolet TIC` tosses the file
   into its area.
2. A file hatched here goes out to the link: `arbolet HATCH ... TIC` queues
   it with a new TIC; our binkd's next poll delivers both, intact, to the
   link's inbound, deletes the sent TIC ("^" line) and keeps the file in
   its area.
"""
import os
import shutil
import signal
import sys
import tempfile

from binkd_peer import (Binkds, find_binkd, free_port, port_open, show_consoles, stop, wait_for,
                        write_binkd_config)
from peers import Peers
from tic_support import Checks, TicNode, crc_of, forwarded_tics

check = Checks()
LINK_BASE = "139c0002"  # net 5020, node 2
OUR_BASE = "139c0001"


def run(binkds, root):
    node = TicNode(areas=[("Soft", "files/soft")],
                   echoes=[{"tag": "SOFT", "area": "Soft", "uplinks": ["2"], "downlinks": ["2", "3"]}],
                   links=["2:5020/2, 'up', Crash", "2:5020/3, 'down', Hold"])
    try:
        link_out = os.path.join(root, "link", "outb")
        link_in = os.path.join(root, "link", "inb")
        for path in (link_out, link_in):
            os.makedirs(path)
        our_port, link_port = free_port(), free_port()
        ours = os.path.join(root, "ours.cfg")
        theirs = os.path.join(root, "link.cfg")
        write_binkd_config(ours, "2:5020/1", "2:5020/1", "2:5020/2", node.file("out"), node.file("in"),
                           os.path.join(root, "ours.log"), our_port, link_port)
        write_binkd_config(theirs, "2:5020/2", "2:5020/2", "2:5020/1", link_out, link_in,
                           os.path.join(root, "link.log"), link_port, our_port)

        # 1. The link has a file of the echo for us.
        data = os.urandom(200000)
        with open(os.path.join(link_out, "soft.zip"), "wb") as f:
            f.write(data)
        tic = (f"Area SOFT\r\nFile soft.zip\r\nCRC {crc_of(data):08X}\r\nDesc From the link\r\n"
               "Origin 2:5020/2\r\nFrom 2:5020/2\r\nTo 2:5020/1\r\nSeenby 2:5020/2\r\nPw up\r\n").encode()
        with open(os.path.join(link_out, "0001beef.tic"), "wb") as f:
            f.write(tic)
        with open(os.path.join(link_out, OUR_BASE + ".flo"), "w") as f:
            f.write(f"{link_out}/soft.zip\r\n^{link_out}/0001beef.tic\r\n")
        link = binkds.start(os.path.join(root, "link.console"), "-s", theirs)
        check(wait_for(lambda: port_open(link_port), 20), "the link's binkd listens")
        binkds.poll(os.path.join(root, "ours.console"), "2:5020/2", ours, check)
        check(sorted(node.names("in")) == ["0001beef.tic", "soft.zip"], f"received: {node.names('in')}")
        result = node.run("TIC")
        check(result.returncode == 0, f"the TIC run exits with 0: {result.err}")
        check(node.read_bytes("files/soft/soft.zip") == data, "the received file is tossed into its area")
        check(node.names("in") == [], f"its TIC is gone: {node.names('in')}")
        # The link sent it and is in its SeenBy; the other downlink is on hold.
        check(node.names("out") == [OUR_BASE[:4] + "0003.hlo"], f"outbound: {node.names('out')}")

        # 2. Our own file goes out to the link.
        mine = node.write("mine/release.zip", os.urandom(50000))
        result = node.run("HATCH", mine, "SOFT", "-DESC=Our release", "TIC")
        check(result.returncode == 0, f"HATCH and TIC exit with 0: {result.err}")
        flow = node.flow_lines(LINK_BASE + ".clo")
        tics = forwarded_tics(node).get("release.zip", [])
        to_link = [(name, text) for name, text in tics if "\r\nTo 2:5020/2\r\n" in text]
        check(len(to_link) == 1, f"one TIC for the link: {tics}")
        if not to_link:
            return
        tic_name, tic_text = to_link[0]
        check(flow == [node.file("files", "soft", "release.zip"), "^" + node.file("tic", tic_name)],
              f"the link's flow file: {flow}")
        binkds.poll(os.path.join(root, "ours.console"), "2:5020/2", ours, check)
        stop(link)
        received = lambda name: open(os.path.join(link_in, name), "rb").read() if os.path.exists(
            os.path.join(link_in, name)) else None
        check(received("release.zip") == node.read_bytes(os.path.join("files", "soft", "release.zip")),
              f"the link received the file intact: {os.listdir(link_in)}")
        check(received(tic_name) == tic_text.encode("cp866"), "the link received its TIC intact")
        check(not node.exists(os.path.join("tic", tic_name)), "binkd deleted the sent TIC on our side")
        check(node.exists("files/soft/release.zip"), "the file stays in its area")
        check(not node.exists(os.path.join("out", LINK_BASE + ".clo")), "binkd removed the sent flow file")
    finally:
        if check.failures:
            print(node.read("arbolet.Log") if node.exists("arbolet.Log") else "no log")
            show_consoles(root)
        node.close()


def main():
    peers = Peers()
    binkd = find_binkd(peers)
    if peers.skip("every step (each runs binkd)", "binkd"):
        return peers.verdict(0)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    root = tempfile.mkdtemp(prefix="arbolet-tic-binkd-")
    binkds = Binkds(binkd)
    try:
        run(binkds, root)
    finally:
        binkds.stop_all()
        shutil.rmtree(root, ignore_errors=True)
    return check.finish("tic_binkd")


if __name__ == "__main__":
    sys.exit(main())
