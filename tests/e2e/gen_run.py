#!/usr/bin/env python3
"""`arbolet GEN` end to end on a small base built here, run after run.

Three areas hold files of every kind that gets described: zips with a
FILE_ID.DIZ (the archive library), arjs (the arj archiver), files for a
Fetch tool (a tiny shell script that records how it was called), and files
that get the default description. The runs then exercise the command-line
switches and configuration keys one at a time, each checked by what GEN
leaves on disk: the description lists, the area control file, the
announcement store, the lists, the packets in the inbound directory (tossed
by crashmail after the first run), the file dates, and the exit code.

Without the arj archiver the base holds no arj and the checks on it are
skipped; without crashmail the reports are read here instead of tossed.
Every other step runs either way.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from checks import Checks
from crashmail_setup import print_crashmail_log, write_crashmail_prefs
from gen_support import (DAY, DEFAULT_DESCRIPTION, GenHome, area_crc, catalogue_text, diz, dos_rounded,
                         local_seconds, make_arj, make_file, make_zip, parse_area_control_file, parse_store,
                         read_files_bbs, read_lines, set_mtime)
from mail_readers import parse_msg, parse_pkt
from peers import Peers

check = Checks()


TOOL = """#!/bin/sh
# A description tool: describe-tool FILE OUTPUT
printf '%s|%s\\n' "$1" "$2" >> "$(dirname "$0")/tool-calls.txt"
printf 'Tool: %s\\r\\n' "$(head -n 1 "$1")" > "$2"
printf 'Tool: second line\\r\\n' >> "$2"
"""


def packets(home):
    inbound = home.file("inbound")
    return sorted(os.path.join(inbound, n) for n in os.listdir(inbound) if n.lower().endswith(".pkt"))


def take_packets(home):
    """The messages of every packet posted since the last call; the packets go."""
    found = []
    for path in packets(home):
        with open(path, "rb") as f:
            found += [dict(m, lines=[line.decode("cp866") for line in m["text"].split(b"\r")])
                      for m in parse_pkt(f.read())["messages"]]
        os.remove(path)
    return found


def report_names(messages, candidates):
    """Which of the candidate file names the report messages mention."""
    text = "\n".join(line for m in messages for line in m["lines"]).upper()
    return {name for name in candidates if name.upper() in text}


def logged(lines, text):
    return any(line[2:] == text for line in lines)


def logged_nocase(lines, text):
    return any(line[2:].upper() == text.upper() for line in lines)


class Scenario:
    def __init__(self, peers):
        self.peers = peers
        # The arj archive and the checks on it need the arj archiver, both
        # to make the archive and for GEN to extract its description.
        self.arj = not peers.skip("the checks on an arj archive", "arj")
        self.home = GenHome()
        h = self.home
        self.now = int(time.time())
        self.old = self.now - 30 * DAY
        self.soft = h.file("areas", "soft")
        self.music = h.file("areas", "music")
        self.docs = h.file("areas", "docs")
        h.lists["Fetch"] = ["*.dat describe-tool"]
        h.lists["Exclude"] = ["*.tmp"]
        h.lists["Poster"] = [
            "Netmail, Arbolet, 2:5020/1.5, Test Sysop, 2:5020/1, New files, 'NewRep.Scr'",
            "R50.FILES, Arbolet, 2:5020/1.5, All, 2:5020/1, New files here, 'NewRep.Scr'",
        ]
        h.write("describe-tool", TOOL)
        os.chmod(h.file("describe-tool"), 0o755)
        last_scan = self.now - DAY
        h.add_area("Программы", [self.soft], self.soft + "/files.bbs", Group="SOFT", LastScan=last_scan)
        h.add_area("Музыка", [self.music], self.music + "/Files.Bbs", Scan="Yes", LastScan=last_scan)
        h.add_area("Документы", [self.docs], self.docs + "/files.bbs", Sorted="No", LastScan=last_scan)

        old, older = self.old, self.now - 40 * DAY
        make_zip(self.soft + "/old.zip", [("FILE_ID.DIZ", diz("Forced description")), ("a.exe", b"x")], old)
        make_zip(self.soft + "/upd.zip", [("FILE_ID.DIZ", diz("Update description"))], old)
        make_file(self.soft + "/hand.bin", b"\x01\x02", old)
        make_file(self.soft + "/skip.tmp", "excluded", old)
        make_file(self.soft + "/files.bbs",
                  "OLD.ZIP      Hand description of old\r\n"
                  "upd.zip      " + DEFAULT_DESCRIPTION + "\r\n"
                  "HAND.BIN     Hand written line\r\n"
                  "             second hand line\r\n"
                  "GONE.ZIP     This file is gone\r\n"
                  "SKIP.TMP     Excluded but listed\r\n")
        make_zip(self.soft + "/new.zip", [("FILE_ID.DIZ", diz("Zip description", "second zip line")),
                                          ("prog.exe", b"MZ" * 100)], older)
        if self.arj:
            make_arj(self.soft + "/new.arj", [("FILE_ID.DIZ", diz("Arj description")), ("prog.com", b"\xc3")],
                     older)
        make_file(self.soft + "/tool.dat", "payload one\n", older)
        make_file(self.soft + "/plain.txt", "just text\n", older)
        make_file(self.soft + "/junk.tmp", "excluded", older)
        make_file(self.soft + "/.hidden", "hidden", older)
        make_zip(self.soft + "/sub/inner.zip", [("FILE_ID.DIZ", diz("Inner"))], older)
        make_file(self.music + "/Files.Bbs", "song1.dat    Old song\r\n")
        make_file(self.music + "/song1.dat", "la la\n", old)
        make_file(self.music + "/tune.dat", "tune data\n", older)
        make_file(self.docs + "/files.bbs", "MANUAL.TXT   The manual\r\n")
        make_file(self.docs + "/manual.txt", "manual\n", old)

    def close(self):
        self.home.close()

    def with_arj(self, names, *arj_names):
        """`names` and, when the base holds the arj, `arj_names` too."""
        return list(names) + (list(arj_names) if self.arj else [])

    def gen(self, *options):
        mark = self.home.log_size()
        start = time.time()
        result = self.home.gen(*options)
        self.started, self.ended = start, time.time()
        self.log = self.home.log_since(mark)
        bad = [l for l in self.log if l.startswith("! ") or l.startswith("!!")]
        check(not bad, "GEN %s logs no error: %s" % (" ".join(options), bad))
        if result.returncode not in (0, 1) or bad:
            print("\n".join(self.log))
            print(result.out, result.err)
        return result.returncode

    def soft_list(self):
        return read_files_bbs(self.soft + "/files.bbs")

    def replace(self, path, writer):
        """Replaces a file with a date after the last scan and before the next:
        the next GEN sees a file replaced since its area was last scanned."""
        stamp = int(self.ended) + 2
        writer(stamp)
        set_mtime(path, stamp)
        while time.time() < stamp + 2.5:
            time.sleep(0.2)

    # -- the runs ------------------------------------------------------------

    def first_run(self):
        h = self.home
        code = self.gen()
        check(code == 1, "the first GEN posts reports and exits with 1, got %d" % code)
        with open(self.soft + "/files.bbs", "rb") as f:
            written = f.read().decode("cp866")
        expected = ("HAND.BIN     Hand written line\r\n"
                    "             second hand line\r\n" +
                    ("NEW.ARJ      Arj description\r\n" if self.arj else "") +
                    "NEW.ZIP      Zip description\r\n"
                    "             second zip line\r\n"
                    "OLD.ZIP      Hand description of old\r\n"
                    "PLAIN.TXT    " + DEFAULT_DESCRIPTION + "\r\n"
                    "TOOL.DAT     Tool: payload one\r\n"
                    "             Tool: second line\r\n"
                    "UPD.ZIP      " + DEFAULT_DESCRIPTION + "\r\n")
        check(written == expected, "the area's list after the first GEN:\n%s\nexpected:\n%s" % (written, expected))
        music = read_files_bbs(self.music + "/Files.Bbs")
        check(music == {"SONG1.DAT": ["Old song"], "TUNE.DAT": ["Tool: tune data", "Tool: second line"]},
              "the music list: %s" % music)
        check(read_files_bbs(self.docs + "/files.bbs") == {"MANUAL.TXT": ["The manual"]}, "docs list unchanged")

        for name in self.with_arj(("new.zip", "tool.dat", "plain.txt"), "new.arj"):
            check(logged_nocase(self.log, catalogue_text(371, name)), "text 371 logged for " + name)
            mtime = os.path.getmtime(self.soft + "/" + name)
            check(dos_rounded(self.started) - 2 <= mtime <= self.ended + 2,
                  "TouchNew gave %s the time of the scan: %s" % (name, time.ctime(mtime)))
        for name in ("junk.tmp", ".hidden", "inner.zip", "files.bbs", "Files.Bbs", "skip.tmp"):
            check(not logged_nocase(self.log, catalogue_text(371, name)), "no new entry for " + name)
        check(os.path.getmtime(self.soft + "/old.zip") == self.old, "an old file keeps its date")
        check(logged(self.log, catalogue_text(803, "GONE.ZIP", "Программы")), "missing GONE.ZIP dropped")
        check(logged(self.log, catalogue_text(803, "SKIP.TMP", "Программы")), "excluded SKIP.TMP dropped")
        check(logged(self.log, catalogue_text(363, "FILE_ID.DIZ")), "a description file taken (363)")
        if self.arj:
            check(logged(self.log, catalogue_text(364, "arj x -y")), "the arj archiver's command logged (364)")
        check(logged(self.log, catalogue_text(364, "describe-tool")), "the tool's command logged (364)")
        check(logged(self.log, catalogue_text(366)), "the tool's description taken (366)")
        check(os.listdir(h.temp) == [], "nothing left in TempPath: %s" % os.listdir(h.temp))
        calls = [c.split("|") for c in open(h.file("tool-calls.txt")).read().split("\n") if c]
        # The tool writes FILE_ID.DIZ in a directory of its own in TempPath.
        outputs_fresh = all(os.path.dirname(os.path.dirname(output)) == h.temp
                            and os.path.basename(os.path.dirname(output)).startswith(".arbolet.")
                            and os.path.basename(output) == "FILE_ID.DIZ" for _, output in calls)
        check(self.soft + "/tool.dat" in [f for f, _ in calls] and outputs_fresh,
              "the tool got the file and FILE_ID.DIZ of a private directory in TempPath: %s" % calls)
        check(not any(f.endswith(".zip") for f, _ in calls), "no tool for a zip")

        all_files = h.read("AllFiles.Txt")
        for name in self.with_arj(("HAND.BIN", "NEW.ZIP", "OLD.ZIP", "PLAIN.TXT", "TOOL.DAT", "UPD.ZIP",
                                   "SONG1.DAT", "TUNE.DAT", "MANUAL.TXT"), "NEW.ARJ"):
            check(name in all_files.upper(), "the all-files list names " + name)
        for text in self.with_arj(("Zip description", "Tool: payload one", "Hand description of old"),
                                  "Arj description"):
            check(text in all_files, "the all-files list holds the description " + text)
        check("GONE.ZIP" not in all_files.upper(), "the dropped entry is not listed")
        check("Created by Arbolet file-list generator" in all_files, "the all-files list has its trailer")
        new_files = h.read("NewFiles.Txt").upper()
        for name in self.with_arj(("NEW.ZIP", "PLAIN.TXT", "TOOL.DAT", "TUNE.DAT"), "NEW.ARJ"):
            check(name in new_files, "the new-files list names " + name)
        for name in ("OLD.ZIP", "HAND.BIN", "UPD.ZIP", "SONG1.DAT", "MANUAL.TXT"):
            check(name not in new_files, "the new-files list leaves out the old " + name)

        freq = read_lines(h.file("freq.dir"))
        check(freq[:2] == [";", "; This file was created by Arbolet 2.20"] and freq[2].startswith("; ")
              and freq[3] == ";", "the directory list's header: %s" % freq[:4])
        check(freq[4:] == [self.soft + "/", self.music + "/", self.docs + "/", ""],
              "the directory list names every area directory in area order: %s" % freq[4:])

        with open(h.file("FileArea.Ctl"), "rb") as f:
            areas = parse_area_control_file(f.read())
        check([a["Name"] for a in areas] == [["'Программы'"], ["'Музыка'"], ["'Документы'"]],
              "the area control file keeps the areas: %s" % [a.get("Name") for a in areas])
        for a in areas:
            stamp = time.mktime(time.strptime(a["LastScan"][0].strip("'"), "%d %b %y  %H:%M:%S"))
            check(dos_rounded(self.started) <= stamp <= self.ended + 1, "LastScan of %s is the scan's time: %s, not %s to %s"
                  % (a["Name"], a["LastScan"], time.ctime(self.started), time.ctime(self.ended)))
        check(areas[1].get("Scan") == ["Yes"] and areas[2].get("Sorted") == ["No"], "area settings kept")

        store = parse_store(h.read_bytes("arbolet.Ann"))
        soft, music = area_crc("Программы"), area_crc("Музыка")
        check(sorted((n, c) for n, _, c in store) ==
              sorted(self.with_arj([("NEW.ZIP", soft), ("PLAIN.TXT", soft), ("TOOL.DAT", soft),
                                    ("TUNE.DAT", music)], ("NEW.ARJ", soft))),
              "the store records the announced files: %s" % store)
        check([r[0] for r in store] == sorted(r[0] for r in store), "store records in key order")
        low, high = local_seconds(self.started) - 2, local_seconds(self.ended) + 2
        check(all(low <= d <= high for _, d, _ in store),
              "store dates are the touched entries' dates: %s" % store)

    def reports(self):
        """The two reports of the first run, one packet per Poster line:
        tossed by crashmail into a netmail and an echomail; without
        crashmail, read here and removed."""
        posted = packets(self.home)
        check(len(posted) == 2, "one packet per Poster line in the inbound: %s" % posted)
        for p in posted:
            name = os.path.basename(p)
            check(name == name.lower() and len(name) == 12, "packet name %s" % name)
        new = self.with_arj(["NEW.ZIP", "PLAIN.TXT", "TOOL.DAT", "TUNE.DAT"], "NEW.ARJ")
        if self.peers.skip("tossing the reports with crashmail", "crashmail"):
            messages = take_packets(self.home)
            headers = sorted((m["to"], m["subject"]) for m in messages)
            check(headers == [(b"All", b"New files here"), (b"Test Sysop", b"New files")],
                  "a netmail and an echomail report: %s" % headers)
            for m in messages:
                mentioned = report_names([m], new + ["OLD.ZIP", "HAND.BIN", "SONG1.DAT"])
                check(mentioned == set(new), "the report lists the new files only: %s" % mentioned)
            return
        self.toss_reports(posted, new)

    def toss_reports(self, posted, new):
        """The reports, tossed by crashmail: a netmail and an echomail."""
        with tempfile.TemporaryDirectory() as root:
            prefs, dirs = write_crashmail_prefs(root, ("net", "echo", "bad"), [
                'NODE 2:5020/1.5 "" "PASSW"',
                'NETMAIL "NETMAIL" 2:5020/1 MSG "{net}"',
                'AREA "BAD" 2:5020/1 MSG "{bad}"',
                'AREA "R50.FILES" 2:5020/1 MSG "{echo}"',
                "EXPORT 2:5020/1.5",
            ])
            for p in posted:
                shutil.move(p, dirs["inb"])
            result = subprocess.run(["crashmail", "SETTINGS", prefs, "TOSS"], capture_output=True)
            check(result.returncode == 0, "crashmail tosses the reports")
            check(os.listdir(dirs["inb"]) == [], "crashmail took every packet: %s" % os.listdir(dirs["inb"]))
            stored = lambda d: sorted(n for n in os.listdir(d) if n.lower().endswith(".msg") and n != "1.msg")
            check(stored(dirs["bad"]) == [], "nothing in crashmail's bad area")
            for folder, to, subject in ((dirs["net"], b"Test Sysop", b"New files"),
                                        (dirs["echo"], b"All", b"New files here")):
                names = stored(folder)
                if not check(len(names) == 1, "one message tossed into %s: %s" % (folder, names)):
                    continue
                with open(os.path.join(folder, names[0]), "rb") as f:
                    m = parse_msg(f.read())
                check((m["from"], m["to"], m["subject"]) == (b"Arbolet", to, subject), "message header: %s" % m)
                body = [line.decode("cp866") for line in m["lines"]]
                mentioned = report_names([{"lines": body}], new + ["OLD.ZIP", "HAND.BIN", "SONG1.DAT"])
                check(mentioned == set(new), "the report lists the new files only: %s" % mentioned)
            if check.failures:
                print_crashmail_log(root)

    def run_without_news(self):
        h = self.home
        store_path = h.file("arbolet.Ann")
        before = (h.read_bytes("arbolet.Ann"), os.stat(store_path).st_mtime_ns, os.stat(store_path).st_ino)
        lists = self.soft_list()
        code = self.gen()
        check(code == 0, "a GEN with nothing new to announce exits with 0, got %d" % code)
        check(logged(self.log, catalogue_text(383)), "text 383: everything was announced before")
        check(packets(h) == [], "no report posted")
        after = (h.read_bytes("arbolet.Ann"), os.stat(store_path).st_mtime_ns, os.stat(store_path).st_ino)
        check(after == before, "the store file is left untouched")
        check(not logged(self.log, catalogue_text(356)), "the store is not saved")
        check(self.soft_list() == lists, "the list is the same")
        check(not any(catalogue_text(371, "").rstrip() in l for l in self.log), "no new file")

    def no_reports(self):
        h = self.home
        make_file(self.soft + "/late.txt", "late\n", self.old)
        store = (h.read_bytes("arbolet.Ann"), os.stat(h.file("arbolet.Ann")).st_mtime_ns)
        code = self.gen("-NOREP")
        check(code == 0, "-NOREP exits with 0, got %d" % code)
        check(packets(h) == [], "-NOREP posts nothing")
        check("LATE.TXT" in self.soft_list(), "-NOREP still scans")
        check("LATE.TXT" in h.read("NewFiles.Txt").upper(), "-NOREP still writes the new-files list")
        check((h.read_bytes("arbolet.Ann"), os.stat(h.file("arbolet.Ann")).st_mtime_ns) == store,
              "-NOREP leaves the store alone")
        code = self.gen()
        check(code == 1, "the next GEN announces the file, got %d" % code)
        messages = take_packets(h)
        check(len(messages) == 2, "two reports")
        check(report_names(messages, ["LATE.TXT", "NEW.ZIP", "TUNE.DAT"]) == {"LATE.TXT"},
              "only the file not announced yet is reported: %s" % report_names(messages, ["LATE.TXT", "NEW.ZIP"]))

    def replaced_files(self):
        h = self.home
        path = self.soft + "/new.zip"
        self.replace(path, lambda stamp: make_zip(path, [("FILE_ID.DIZ", diz("Zip description v2"))]))
        code = self.gen()
        check(code == 1, "a replaced file is announced again, got %d" % code)
        check(logged_nocase(self.log, catalogue_text(370, "new.zip")), "text 370 for the replaced file")
        check(self.soft_list()["NEW.ZIP"] == ["Zip description v2"], "the replaced file is described again: %s"
              % self.soft_list()["NEW.ZIP"])
        messages = take_packets(h)
        check(report_names(messages, ["NEW.ZIP", "NEW.ARJ", "LATE.TXT"]) == {"NEW.ZIP"},
              "the report names the replaced file only")
        if not self.arj:
            return

        h.keys["Files.Bbs"]["KeepOldCmt"] = "Yes"
        path = self.soft + "/new.arj"
        self.replace(path, lambda stamp: (os.remove(path),
                                          make_arj(path, [("FILE_ID.DIZ", diz("Arj description v2"))])))
        code = self.gen()
        h.keys["Files.Bbs"]["KeepOldCmt"] = "No"
        check(code == 1, "with KeepOldCmt a replaced file is still announced again, got %d" % code)
        check(logged_nocase(self.log, catalogue_text(370, "new.arj")), "text 370 with KeepOldCmt")
        check(self.soft_list()["NEW.ARJ"] == ["Arj description"], "KeepOldCmt keeps the description: %s"
              % self.soft_list()["NEW.ARJ"])
        messages = take_packets(h)
        check(report_names(messages, ["NEW.ZIP", "NEW.ARJ"]) == {"NEW.ARJ"}, "the report names NEW.ARJ")

    def update_and_force(self):
        code = self.gen("-UPDATE")
        check(code == 0, "-UPDATE with nothing new exits with 0, got %d" % code)
        got = self.soft_list()
        check(got["UPD.ZIP"] == ["Update description"], "-UPDATE describes a file that had the default: %s"
              % got["UPD.ZIP"])
        check(got["OLD.ZIP"] == ["Hand description of old"], "-UPDATE keeps a real description")
        check(got["HAND.BIN"] == ["Hand written line", "second hand line"], "-UPDATE keeps HAND.BIN")
        check(logged_nocase(self.log, catalogue_text(369, "upd.zip")), "text 369 for UPD.ZIP")
        check(not logged_nocase(self.log, catalogue_text(369, "old.zip")), "no 369 for OLD.ZIP")

        code = self.gen("-FORCE")
        check(code == 0, "-FORCE with nothing new exits with 0, got %d" % code)
        got = self.soft_list()
        check(got["OLD.ZIP"] == ["Forced description"], "-FORCE takes the archive's description: %s"
              % got["OLD.ZIP"])
        check(got["HAND.BIN"] == [DEFAULT_DESCRIPTION], "-FORCE on a file without a source gives the default: %s"
              % got["HAND.BIN"])
        if self.arj:
            check(got["NEW.ARJ"] == ["Arj description v2"], "-FORCE describes the arj again: %s" % got["NEW.ARJ"])
        check(logged_nocase(self.log, catalogue_text(369, "old.zip")), "text 369 for OLD.ZIP")
        check(packets(self.home) == [], "-FORCE alone announces nothing")

    def no_scan(self):
        h = self.home
        make_file(self.soft + "/late2.txt", "late\n", self.old)
        make_file(self.music + "/tune2.dat", "second tune\n", self.old)
        path = self.soft + "/tool.dat"
        self.replace(path, lambda stamp: make_file(path, "payload two\n"))
        code = self.gen("-NOSCAN")
        check(code == 1, "-NOSCAN: the new file of a Scan Yes area and the replaced one are announced, got %d"
              % code)
        got = self.soft_list()
        check("LATE2.TXT" not in got, "-NOSCAN: an area of Scan Default takes no new file")
        check(got["TOOL.DAT"] == ["Tool: payload two", "Tool: second line"],
              "-NOSCAN: a replaced file is described again: %s" % got["TOOL.DAT"])
        music = read_files_bbs(self.music + "/Files.Bbs")
        check(music.get("TUNE2.DAT") == ["Tool: second tune", "Tool: second line"],
              "-NOSCAN: an area of Scan Yes takes new files: %s" % music)
        messages = take_packets(h)
        check(report_names(messages, ["TUNE2.DAT", "TOOL.DAT", "LATE2.TXT", "NEW.ZIP"]) == {"TUNE2.DAT", "TOOL.DAT"},
              "the report names the new and the replaced file")

    def read_only(self):
        h = self.home
        make_file(self.soft + "/ro.txt", "read only\n", self.old)
        lists = {p: open(p, "rb").read() for p in (self.soft + "/files.bbs", self.music + "/Files.Bbs",
                                                    self.docs + "/files.bbs")}
        control = os.stat(h.file("FileArea.Ctl")).st_ino
        code = self.gen("-READONLY")
        check(code == 1, "-READONLY still announces the new files, got %d" % code)
        for path, data in lists.items():
            check(open(path, "rb").read() == data, "-READONLY leaves %s byte for byte" % path)
        check(os.stat(h.file("FileArea.Ctl")).st_ino != control, "-READONLY still writes the area control file")
        all_files = h.read("AllFiles.Txt").upper()
        check("RO.TXT" in all_files and "LATE2.TXT" in all_files, "the lists come from the scanned model")
        messages = take_packets(h)
        check(report_names(messages, ["RO.TXT", "LATE2.TXT", "TOOL.DAT"]) == {"RO.TXT", "LATE2.TXT"},
              "the report names the files new to the model")
        leftovers = [n for n in os.listdir(self.soft) if n.startswith(".") and n != ".hidden"]
        check(leftovers == [], "no temporary files left beside the lists: %s" % leftovers)

    def touch_new_off(self):
        h = self.home
        h.keys["Files.Bbs"]["TouchNew"] = "No"
        path = self.docs + "/ancient.txt"
        make_file(path, "ancient\n", self.old)
        code = self.gen()
        h.keys["Files.Bbs"]["TouchNew"] = "Yes"
        check(code == 0, "an old new file is not announced, got %d" % code)
        check(os.path.getmtime(path) == self.old, "without TouchNew the file keeps its date")
        check("ANCIENT.TXT" in read_files_bbs(self.docs + "/files.bbs"), "the file has its entry")
        check("ANCIENT.TXT" in h.read("AllFiles.Txt").upper(), "and is in the all-files list")
        check("ANCIENT.TXT" not in h.read("NewFiles.Txt").upper(), "but not in the new-files list")
        check(read_lines(self.docs + "/files.bbs")[-2].startswith("ANCIENT.TXT"),
              "an unsorted area takes the new entry at its end")

    def drop_missing(self):
        h = self.home
        os.remove(self.soft + "/hand.bin")
        h.keys["Files.Bbs"]["DropMissing"] = "No"
        code = self.gen()
        check(code == 0, "nothing new: exit 0, got %d" % code)
        got = self.soft_list()
        check("HAND.BIN" in got and "RO.TXT" in got, "DropMissing No keeps the missing entry: %s" % sorted(got))
        check(not logged(self.log, catalogue_text(819)), "no drop step without DropMissing")
        h.keys["Files.Bbs"]["DropMissing"] = "Yes"
        self.gen()
        check("HAND.BIN" not in self.soft_list(), "DropMissing Yes removes it")
        check(logged(self.log, catalogue_text(803, "HAND.BIN", "Программы")), "text 803 for HAND.BIN")


def main():
    peers = Peers()
    scenario = Scenario(peers)
    try:
        for step in (scenario.first_run, scenario.reports, scenario.run_without_news, scenario.no_reports,
                     scenario.replaced_files, scenario.update_and_force, scenario.no_scan,
                     scenario.read_only, scenario.touch_new_off, scenario.drop_missing):
            print("--", step.__name__)
            before = len(check.failures)
            step()
            if len(check.failures) != before:
                print("\n".join(scenario.log))
    finally:
        if check.failures:
            print("program directory kept in", scenario.home.path)
        else:
            scenario.close()
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
