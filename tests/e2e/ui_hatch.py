#!/usr/bin/env python3
"""Hatching through the dialog on a real terminal (tmux): the sysop opens
Hatch from the menu, names the file and the echo, types a two-line
description and presses Enter; the box names the TIC. Then a TIC run
imports the file into the echo's area and queues it for the echo's
downlinks. A hatch of an unknown echo is refused with the dialog kept open
and leaves nothing in the inbound.
"""

import os

from tic_support import TicNode, catalogue_text, crc_of
from tmux_screen import Screen
from ui_checks import check, past_about, run_steps



def open_hatch(screen):
    screen.keys("F10", "Down", "Enter")
    return check(screen.wait_for("Выпуск файла в эху", 10) is not None, "Hatch from the menu opens its dialog",
                 screen.text())


def node_with_echo():
    node = TicNode(areas=[("Soft", "files/soft")],
                   echoes=[{"tag": "SOFT", "area": "Soft", "uplinks": ["2:5020/2"],
                            "downlinks": ["2:5020/3", "2:5020/6"]}])
    return node


def test_a_refused_hatch():
    print("-- an unknown echo")
    node = node_with_echo()
    mine = node.write("mine/ours.zip", b"our own release")
    with Screen(node.path) as screen:
        if past_about(screen) and open_hatch(screen):
            screen.type(mine)
            screen.keys("BTab")
            screen.type("NOSUCH")
            screen.keys("Enter")
            refusal = catalogue_text(1132, "NOSUCH")
            box = screen.wait_for(refusal, 10)
            check(box is not None, "an unknown echo is refused with text 1132", screen.text())
            screen.keys("Enter")
            kept = screen.wait_for(lambda s: refusal not in s and "Выпуск файла в эху" in s, 5)
            check(kept is not None, "the dialog stays open after the refusal", screen.text())
            screen.keys("Escape")
            screen.wait_for(lambda s: "Выпуск файла в эху" not in s, 5)
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after the refusal", screen.text())
    check(node.names("in") == [], "a refused hatch leaves nothing in the inbound: %s" % node.names("in"))
    node.close()


def test_hatch_then_toss():
    print("-- hatch and toss")
    node = node_with_echo()
    data = b"our own release, version 2"
    mine = node.write("mine/ours.zip", data)
    with Screen(node.path) as screen:
        if past_about(screen) and open_hatch(screen):
            # The file field has the focus; Shift-Tab goes back through the
            # echo, the replaced name and the magic name to the description.
            screen.type(mine)
            screen.keys("BTab")
            screen.type("SOFT")
            screen.keys("BTab", "BTab", "BTab")
            screen.type("Наш выпуск")
            screen.keys("Enter")
            screen.type("вторая строка")
            screen.keys("Tab", "Enter")
            done = screen.wait_for(catalogue_text(406, "")[:15], 15)
            check(done is not None, "the box names the TIC (text 406)", screen.text())
            screen.keys("Enter")
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after the hatch", screen.text())
    inbound = node.names("in")
    tics = [n for n in inbound if n.endswith(".tic")]
    check("ours.zip" in inbound and len(tics) == 1, "the copy and its TIC in the inbound: %s" % inbound)
    if tics:
        text = node.read(os.path.join("in", tics[0]))
        check("Area SOFT\r\nFile ours.zip\r\nCRC %08X\r\n" % crc_of(data) in text, "the TIC's file lines:\n" + text)
        check("Desc Наш выпуск\r\nLDesc вторая строка\r\n" in text, "the TIC's description:\n" + text)
    check(node.read_bytes("mine/ours.zip") == data, "the sysop's own file stays where it was")

    result = node.run("TIC")
    check(result.returncode == 0, "the TIC run: %d %s" % (result.returncode, result.err))
    check(node.exists("files/soft/ours.zip") and node.read_bytes("files/soft/ours.zip") == data,
          "the TIC run put the file into the echo's area")
    if node.exists("files/soft/files.bbs"):
        listing = node.read("files/soft/files.bbs")
        check("ours.zip" in listing.lower() and "Наш выпуск" in listing, "the area's list describes it:\n" + listing)
    else:
        check(False, "the area's list was written")
    flows = {name: node.flow_lines(name) for name in node.names("out")}
    queued = {name for name, lines in flows.items()
              if any(line.lower().endswith("ours.zip") for line in lines)}
    check(len(queued) == 2, "the file is queued for both downlinks: %s" % flows)
    check(not any("0002" in name for name in queued), "the uplink that sent nothing gets nothing: %s" % queued)
    check(node.names("in") == [], "the inbound is empty after the run: %s" % node.names("in"))
    node.close()


if __name__ == "__main__":
    run_steps({
        "refused": test_a_refused_hatch,
        "toss": test_hatch_then_toss,
    })
