#!/usr/bin/env python3
"""Hostile TICs: names that climb out of the inbound (../, absolute paths,
drive letters), zero bytes and control characters, a megabyte line, a TIC
of no bytes, random bytes, a TIC that names another TIC, and an echo tag
../x from a link with AutoCreate. Each is refused or skipped with a log
line, the run goes on and imports the good TIC among them, and nothing
outside the inbound, the areas, the passthrough, bad-TIC, TIC and outbound
directories is read into an area, written, moved or deleted.
"""
import hashlib
import os
import random
import shutil
import sys

from tic_support import Checks, TicNode, catalogue_text, crc_of

check = Checks()

# Where a run may write: the node's directories and its own files.
ALLOWED = ("in/", "out/", "tic/", "bad/", "pass/", "auto/", "files/")
OWN_FILES = ("arbolet.Log", "FileArea.Ctl", "freq.als", "arbolet.Jnl")


def snapshot(node, outside):
    """Every file of the program directory outside the allowed places, and
    of the directory beside it, with its bytes' digest and time."""
    found = {}
    for base in (node.path, outside):
        for directory, _, files in os.walk(base):
            for name in files:
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, node.path)
                if base == node.path and (relative.startswith(ALLOWED) or relative in OWN_FILES):
                    continue
                with open(path, "rb") as f:
                    found[path] = (hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mtime_ns)
        for directory, subdirectories, _ in os.walk(base):
            for name in subdirectories:
                found[os.path.join(directory, name) + "/"] = ("dir", 0)
    return found


def main():
    node = TicNode(areas=[("Soft", "files/soft")],
                   echoes=[{"tag": "SOFT", "area": "Soft", "uplinks": ["2"], "downlinks": ["3"]}])
    outside = node.path + "-outside"
    os.makedirs(outside, exist_ok=True)
    try:
        with open(os.path.join(outside, "victim.zip"), "wb") as f:
            f.write(b"must stay")
        node.write("files/soft/victim.zip", b"area file")
        node.write("secret.txt", b"program directory file")
        rel = os.path.relpath(outside, node.file("in"))
        hostile = {
            "climb.tic": ("SOFT", f"{rel}/victim.zip", []),
            "absolute.tic": ("SOFT", os.path.join(outside, "victim.zip"), []),
            "drive.tic": ("SOFT", "C:\\..\\..\\secret.txt", []),
            "replaces.tic": ("SOFT", "r.zip", [f"Replaces {rel}/victim.zip", f"FullName ../../{rel}/renamed.zip",
                                               f"Magic ../../{rel}/MAGIC"]),
            "dotdot.tic": ("SOFT", "../..", []),
            "nul.tic": ("SOFT", "a\0b.zip", []),
            "control.tic": ("SOFT", "a\x1b[2J.zip", []),
            "dash.tic": ("SOFT", "--help", []),
            "othertic.tic": ("SOFT", "good.tic", []),
            "tag.tic": ("../x", "t.zip", []),
            "nultag.tic": ("SO\0FT", "u.zip", []),
        }
        for name, (area, file, more) in hostile.items():
            node.tic(name, area, file, more=more)
        node.arrive("r.zip", b"r")
        node.arrive("t.zip", b"t")
        node.arrive("u.zip", b"u")
        node.arrive("good.zip", b"good")
        node.tic("good.tic", "SOFT", "good.zip", crc=crc_of(b"good"),
                 more=["LDesc " + "x" * (1 << 20), "LDesc after the long line"])
        node.write("in/empty.tic", b"")
        node.write("in/random.tic", random.Random(16).randbytes(100000))
        node.write("in/oneline.tic", b"Area SOFT " + b"y" * (1 << 20))
        before = snapshot(node, outside)

        result = node.run("TIC")
        check(result.returncode == 0, f"the run ends normally: {result.returncode} {result.err}")
        check(snapshot(node, outside) == before, "nothing outside the node's directories changed")
        with open(os.path.join(outside, "victim.zip"), "rb") as f:
            check(f.read() == b"must stay", "the file outside is untouched")
        check(not node.exists("files/soft/victim.zip"),
              "a Replaces that climbs out names the area's file of that name, and only that one goes")
        check(not os.path.exists(os.path.join(outside, "renamed.zip")), "FullName does not climb out")

        reasons = node.bad_reasons()
        expected = {
            "dotdot.tic": catalogue_text(1120, "File", ".."),
            "nul.tic": catalogue_text(1120, "File", "a\0b.zip"),
            "control.tic": catalogue_text(1120, "File", "a\x1b[2J.zip"),
            "dash.tic": catalogue_text(1120, "File", "--help"),
            "othertic.tic": catalogue_text(1120, "File", "good.tic"),
            "tag.tic": catalogue_text(1121, "../x"),
            "nultag.tic": catalogue_text(1121, "SO\0FT"),
            "empty.tic": catalogue_text(1091),
            "random.tic": catalogue_text(1091),
            "oneline.tic": catalogue_text(1091),
        }
        for name, reason in expected.items():
            check(reasons.get(name) == reason, f"{name} rejected: {reasons.get(name)!r}, expected {reason!r}")
        # Names reduced to their name part look for that name in the inbound:
        # the files are not there, so their TICs wait.
        for name, file in (("climb.tic", "victim.zip"), ("absolute.tic", "victim.zip"), ("drive.tic", "secret.txt")):
            check(node.exists("in/" + name), f"{name} waits for its file")
            check(node.logged(catalogue_text(1124, node.file("in", file))), f"{name} waits for in/{file}")
        check(node.names("auto") == [], "no directory made for a hostile tag")
        check(node.read_bytes("files/soft/good.zip") == b"good", "the good TIC among them is imported")
        check(node.exists("files/soft/renamed.zip") and not node.exists("files/soft/r.zip"),
              "FullName is cut to its name part inside the area")
        listing = node.read("files/soft/files.bbs")
        check("GOOD.ZIP A file from 2:5020/2\r\n>" + "x" * 249 + "\r\n>after the long line\r\n" in listing,
              f"the megabyte line is cut: {listing[:400]!r}")
        magic = node.read("freq.als") if node.exists("freq.als") else ""
        check("\r\n@MAGIC " + node.file("files", "soft", "renamed.zip") + "\r\n" in magic, f"magic: {magic!r}")
        check(not node.exists("arbolet.Jnl"), "the run finished its journal")
        if check.failures:
            print(node.read("arbolet.Log"))
    finally:
        node.close()
        shutil.rmtree(outside, ignore_errors=True)
    return check.finish("tic_hostile")


if __name__ == "__main__":
    sys.exit(main())
