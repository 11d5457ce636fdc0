#!/usr/bin/env python3
"""`arbolet GEN` run three times over the same node must keep what a sysop
wrote and leave every description list byte for byte as the first run wrote
it.

The node is set up as a sysop with the default settings would have it: an
area taken over with a hand-written files.bbs (comment lines between the
runs of a sorted list, no LastScan yet, a file dated in the future), and new
files whose names need quotes in the list (blanks, a leading quote or ">",
Cyrillic), archives whose FILE_ID.DIZ starts with "[1998]" or has a first
line too long for the list, a name with a control character, a link to a
file outside the areas, and an area whose own list is called descript.ion.
That node is run in every layout. Two more nodes: one with BAK_Level 2,
whose backups must not rotate while nothing changes, and one whose list
cannot be written in one run, whose LastScan must then stay, so that the
file replaced meanwhile is described by the next run.

The lists are read back here by a reader of their grammar written for this
test, independent of the program's.
"""

import os
import shutil
import sys
import time

from checks import Checks
from gen_support import (DAY, DEFAULT_DESCRIPTION, GenHome, catalogue_text, diz, make_file, make_zip,
                         parse_area_control_file)

check = Checks()


# -- a reader of description lists --------------------------------------------

def read_list(data, formatting, align_dlc):
    """[(name or None for a comment, counter, [lines])] in list order."""
    text = data.decode("cp866")
    if text and not text.endswith("\r\n"):
        raise ValueError("the list does not end with CR LF")
    entries = []
    width = 0  # the counter width that further lines of layout 0 are indented by
    for raw in text.split("\r\n")[:-1]:
        line = raw[:255].rstrip(" ")  # as every reader of the list cuts it
        kind, name, p = line_kind(line)
        if kind == "comment":
            if entries and entries[-1][0] is None:
                entries[-1][2].append(line)
            else:
                entries.append([None, 0, [line]])
        elif kind == "continuation":
            if not entries:
                continue
            if line.startswith(">"):
                entries[-1][2].append(line[1:])
            else:
                entries[-1][2].append(line[13 + width:])
        else:
            if formatting <= 1:
                p = max(p, 13)
            elif p < 13:
                rest = line[p:]
                stripped = rest.lstrip(" ")
                if stripped and len(line) - len(stripped) + 1 == 14:
                    p = 13
            d = p + 1  # where the description starts, counting from 1
            counter, width = 0, 0
            found = read_counter(line[d - 1:])
            if found:
                counter, w = found
                d += w
                if align_dlc:
                    width = w
            entries.append([name, counter, [line[d - 1:]] if d <= len(line) else []])
    for entry in entries:
        lines = entry[2]
        while lines and lines[-1] == "":
            lines.pop()
        while lines and lines[0] == "":
            lines.pop(0)
    return entries


def line_kind(line):
    """("file", name, p) with p the position of the blank after the name
    (from 1), ("comment", None, 0) or ("continuation", None, 0)."""
    if line == "" or line[0] == ">":
        return "continuation", None, 0
    if line[0] == '"':
        name, at = "", 1
        while True:
            if at >= len(line):
                raise ValueError("no closing quote: %r" % line)
            if line[at] == '"':
                if line[at + 1:at + 2] == '"':
                    name += '"'
                    at += 2
                    continue
                break
            name += line[at]
            at += 1
        if name == "":
            return "comment", None, 0
        return "file", name, at + 2
    if line[0] == " ":
        blanks = len(line) - len(line.lstrip(" "))
        return ("comment" if blanks <= 12 else "continuation"), None, 0
    blank = line.find(" ")
    if blank < 0:
        return "file", line, len(line)
    return "file", line[:blank], blank + 1


def read_counter(text):
    if len(text) < 3 or text[0] != "[":
        return None
    close = 1
    while close < len(text) and (text[close] == " " or text[close].isdigit()):
        close += 1
    if close >= len(text) or text[close] != "]":
        return None
    digits = text[1:close].strip(" ")
    if not digits or not digits.isdigit() or int(digits) > 2 ** 31 - 1:
        return None
    return int(digits), close + 2


def read_list_checked(data, formatting, what):
    """read_list, a list it cannot read being a failure of the test."""
    try:
        return read_list(data, formatting, True)
    except ValueError as error:
        check(False, "%s: the list reads back: %s" % (what, error))
        return []


def files_of(entries):
    return {name: lines for name, _, lines in entries if name is not None}


# -- the runs -------------------------------------------------------------------

def logged(lines, text):
    return any(line[2:] == text for line in lines)


def errors(lines):
    return [l for l in lines if l.startswith("! ") or l.startswith("!!")]


def run(home, what):
    mark = home.log_size()
    result = home.gen()
    log = home.log_since(mark)
    if result.returncode not in (0, 1):
        check(False, "%s: GEN exits with 0 or 1, got %d: %s %s" % (what, result.returncode, result.out, result.err))
    return result.returncode, log


def set_defaults(home):
    """The keys of a configuration that the program makes with its defaults."""
    home.keys["System"]["FileNameApi"] = "0"
    home.keys["Files.Bbs"].update({
        "Formatting": "0", "UseAloneCmt": "No", "Sorted": "Yes", "UseDLC": "No", "AlignDLC": "Yes",
        "ReadOnly": "No", "BAK_Level": "0", "DropMissing": "Yes", "TouchNew": "Yes", "KeepOldCmt": "No",
    })
    home.lists["Archive"] = []
    home.lists["Poster"] = ["Netmail, Arbolet, 2:5020/1.5, Test Sysop, 2:5020/1, New files, 'NewRep.Scr'"]


HAND_LIST = (
    "     Программы для узла\r\n"
    "     ==================\r\n"
    "OLD.ZIP      Hand description of old\r\n"
    "             second hand line\r\n"
    "ZETA.TXT     Hand zeta\r\n"
    "     --- Older files ---\r\n"
    "ALPHA.TXT    Hand alpha\r\n"
    "FUTURE.ZIP   Hand future\r\n"
    "MIDDLE.TXT   Hand middle\r\n"
    "     --- end of list ---\r\n")

HAND = {
    "OLD.ZIP": ["Hand description of old", "second hand line"],
    "ZETA.TXT": ["Hand zeta"],
    "ALPHA.TXT": ["Hand alpha"],
    "FUTURE.ZIP": ["Hand future"],
    "MIDDLE.TXT": ["Hand middle"],
}
COMMENTS = ["     Программы для узла", "     ==================", "     --- Older files ---",
            "     --- end of list ---"]
LONG_LINE = "Long " + "x" * 295
QUOTED_NAMES = ["MY FILE.TXT", "TRAIL.TXT ", " LEAD.TXT", ">ARROW.TXT", '"QUOTE.TXT', 'IT"S.TXT',
                "ФАЙЛ С ПРОБЕЛОМ.TXT"]


class TakenOverNode:
    """A node taken over with the hand-written list, in one layout. Its
    "hand" part holds the list and new archives whose descriptions the list
    must keep as they are; its "names" part the files whose names the list
    must carry, and those it must leave out. The parts are nodes of their
    own, so that a fault of one does not hide those of the other."""

    def __init__(self, formatting, use_dlc, part):
        self.formatting, self.use_dlc, self.part = formatting, use_dlc, part
        self.what = "%s, Formatting %d%s" % (part, formatting, ", UseDLC" if use_dlc else "")
        self.home = h = GenHome()
        set_defaults(h)
        h.keys["Files.Bbs"]["Formatting"] = str(formatting)
        h.keys["Files.Bbs"]["UseDLC"] = "Yes" if use_dlc else "No"
        now = int(time.time())
        old, future = now - 2 * DAY, now + 30 * DAY
        self.soft = h.file("areas", "soft")
        self.ion = h.file("areas", "ion")
        self.lists_paths = [self.soft + "/files.bbs"]
        h.add_area("Программы", [self.soft], self.soft + "/files.bbs")
        if part == "hand":
            make_file(self.soft + "/files.bbs", HAND_LIST, old)
            make_zip(self.soft + "/old.zip", [("FILE_ID.DIZ", diz("Archive description of old"))], old)
            make_zip(self.soft + "/future.zip", [("FILE_ID.DIZ", diz("Archive description of future"))], future)
            for name in ("zeta.txt", "alpha.txt", "middle.txt"):
                make_file(self.soft + "/" + name, name + "\n", old)
            make_zip(self.soft + "/best.zip", [("FILE_ID.DIZ", diz("[1998] Best tool", "second line"))], old)
            make_zip(self.soft + "/long.zip", [("FILE_ID.DIZ", diz(LONG_LINE, "second line"))], old)
            return
        for name in ("my file.txt", "trail.txt ", " lead.txt", ">arrow.txt", '"quote.txt', 'it"s.txt',
                     "файл с пробелом.txt", "bad\x01name.txt"):
            make_file(self.soft + "/" + name, "text\n", old)
        outside = h.file("outside")
        make_file(outside + "/secret.txt", "root:x:0:0\n", old)
        os.symlink(outside + "/secret.txt", self.soft + "/secret.txt")
        h.add_area("Дескрипт", [self.ion], self.ion + "/descript.ion", LastScan=now - DAY)
        make_file(self.ion + "/descript.ion", "tool.txt hand\r\n", old)
        make_file(self.ion + "/tool.txt", "tool\n", old)
        self.lists_paths.append(self.ion + "/descript.ion")

    def lists(self):
        return {p: open(p, "rb").read() for p in self.lists_paths}

    def check_first_run(self, log, first):
        what = self.what
        files = {}
        if self.part == "hand":
            entries = read_list_checked(first[self.soft + "/files.bbs"], self.formatting, what)
            files = files_of(entries)
            for name, lines in HAND.items():
                check(files.get(name) == lines, "%s: %s keeps the hand description: %s" % (what, name, files.get(name)))
            comments = [line for name, _, lines in entries if name is None for line in lines]
            check(comments == COMMENTS, "%s: the comment lines stay: %s" % (what, comments))
            check([name is None for name, _, _ in entries] ==
                  [True, False, False, True] + [False] * (len(entries) - 5) + [True],
                  "%s: the runs between the comments stay, new files go before the last comment: %s"
                  % (what, [e[0] for e in entries]))
            check(len(entries) == 10, "%s: every file is listed once: %s" % (what, [e[0] for e in entries]))
            check(files.get("BEST.ZIP") == ["[1998] Best tool", "second line"],
                  "%s: a description starting with [1998] stays text: %s" % (what, files.get("BEST.ZIP")))
            too_long = [l for l in first[self.soft + "/files.bbs"].split(b"\r\n") if len(l) > 255]
            check(not too_long, "%s: no line is longer than the 255 characters a reader takes: %s" % (what, too_long))
            long = files.get("LONG.ZIP", [""])
            check(LONG_LINE.startswith(long[0]) and len(long[0]) > 200 and long[1:] == ["second line"],
                  "%s: the long first line is cut to what the line holds: %s" % (what, long))
            return
        files = files_of(read_list_checked(first[self.soft + "/files.bbs"], self.formatting, what))
        for name in QUOTED_NAMES:
            check(name in files, "%s: %r is listed under its own name: %s" % (what, name, sorted(files)))
        check(len(files) == len(QUOTED_NAMES), "%s: nothing else is listed: %s" % (what, sorted(files)))
        check(any(l.startswith("? ") and "bad?name.txt" in l.lower() for l in log),
              "%s: the skipped name is named in a warning" % what)
        check(any(l.startswith("? ") and "secret.txt" in l.lower() for l in log),
              "%s: the skipped link is named in a warning" % what)
        ion = files_of(read_list_checked(first[self.ion + "/descript.ion"], self.formatting, what))
        check(sorted(ion) == ["TOOL.TXT"], "%s: the area's own descript.ion is not listed: %s" % (what, sorted(ion)))
        all_files = self.home.read("AllFiles.Txt").upper()
        check("SECRET.TXT" not in all_files and "DESCRIPT.ION" not in all_files,
              "%s: neither the link nor the list is in the all-files list" % what)

    def check_runs(self):
        what = self.what
        code, log = run(self.home, what + ", first run")
        check(not errors(log), "%s: the first run logs no error: %s" % (what, errors(log)))
        check(code == 1, "%s: the first run reports the new files, got %d" % (what, code))
        first = self.lists()
        self.check_first_run(log, first)
        for number in (2, 3):
            time.sleep(1)
            code, log = run(self.home, "%s, run %d" % (what, number))
            check(not errors(log), "%s: run %d logs no error: %s" % (what, number, errors(log)))
            check(code == 0, "%s: run %d has nothing new to report, got %d" % (what, number, code))
            check(not any(l[2:].startswith(catalogue_text(371, "")) for l in log),
                  "%s: run %d finds no new file" % (what, number))
            check(not any(l[2:].startswith(catalogue_text(370, "")) for l in log),
                  "%s: run %d finds no replaced file" % (what, number))
            for path, data in self.lists().items():
                check(data == first[path], "%s: run %d leaves %s byte for byte:\n%s\nafter the first run:\n%s"
                      % (what, number, path, data.decode("cp866"), first[path].decode("cp866")))


def backups_stay():
    """BAK_Level 2: the sysop's list is the first backup after the first
    run (which lists a new file), and stays it while nothing changes."""
    home = GenHome()
    try:
        set_defaults(home)
        home.keys["Files.Bbs"]["BAK_Level"] = "2"
        now = int(time.time())
        area = home.file("areas", "soft")
        home.add_area("Программы", [area], area + "/files.bbs", LastScan=now - DAY)
        make_file(area + "/files.bbs", HAND_LIST, now - 2 * DAY)
        for name in ("old.zip", "zeta.txt", "alpha.txt", "future.zip", "middle.txt", "new.txt"):
            make_file(area + "/" + name, "data\n", now - 2 * DAY)
        code, log = run(home, "BAK_Level 2, first run")
        check(not errors(log), "BAK_Level 2: no error: %s" % errors(log))
        original = HAND_LIST.encode("cp866")
        check(open(area + "/files.BA1", "rb").read() == original, "BAK_Level 2: the hand list is the first backup")
        written = open(area + "/files.bbs", "rb").read()
        stamp = os.stat(area + "/files.bbs")
        for number in (2, 3):
            time.sleep(1)
            run(home, "BAK_Level 2, run %d" % number)
            check(open(area + "/files.BA1", "rb").read() == original,
                  "BAK_Level 2: run %d keeps the hand list as the first backup" % number)
            check(not os.path.exists(area + "/files.BA2"), "BAK_Level 2: run %d rotates nothing" % number)
            now_stamp = os.stat(area + "/files.bbs")
            check(open(area + "/files.bbs", "rb").read() == written and
                  (now_stamp.st_ino, now_stamp.st_mtime_ns) == (stamp.st_ino, stamp.st_mtime_ns),
                  "BAK_Level 2: run %d leaves the unchanged list untouched" % number)
    finally:
        if not check.failures:
            home.close()


def last_scan_waits_for_the_list():
    """A list that cannot be written (its backup is blocked by a directory)
    leaves the area's LastScan as it was; the file replaced meanwhile is
    described by the next run that can write the list."""
    home = GenHome()
    try:
        set_defaults(home)
        home.keys["Files.Bbs"]["BAK_Level"] = "1"
        now = int(time.time())
        last_scan = now - DAY
        area = home.file("areas", "soft")
        home.add_area("Программы", [area], area + "/files.bbs", LastScan=last_scan)
        make_file(area + "/files.bbs", "TOOL.ZIP     Old description\r\n", now - 2 * DAY)
        make_zip(area + "/tool.zip", [("FILE_ID.DIZ", diz("New description"))], now - 60)
        os.makedirs(area + "/files.BA1/in the way")
        home.gen()
        with open(home.file("FileArea.Ctl"), "rb") as f:
            areas = parse_area_control_file(f.read())
        stamp = time.mktime(time.strptime(areas[0]["LastScan"][0].strip("'"), "%d %b %y  %H:%M:%S"))
        check(abs(stamp - last_scan) <= 2, "a run whose list was not written keeps the area's LastScan: %s"
              % areas[0]["LastScan"])
        check(open(area + "/files.bbs", "rb").read() == b"TOOL.ZIP     Old description\r\n",
              "the list that could not be written is as it was")
        shutil.rmtree(area + "/files.BA1")
        code, log = run(home, "after the blocked run")
        check(not errors(log), "the next run logs no error: %s" % errors(log))
        first = open(area + "/files.bbs", "rb").read()
        files = files_of(read_list_checked(first, 0, "after the blocked run"))
        check(files.get("TOOL.ZIP") == ["New description"],
              "the next run describes the file replaced meanwhile: %s" % files.get("TOOL.ZIP"))
        for number in (2, 3):
            time.sleep(1)
            run(home, "after the blocked run, run %d" % number)
            check(open(area + "/files.bbs", "rb").read() == first, "run %d leaves the list byte for byte" % number)
    finally:
        if not check.failures:
            home.close()


def main():
    nodes = [TakenOverNode(formatting, dlc, part) for part in ("hand", "names")
             for formatting, dlc in ((0, False), (1, False), (2, False), (2, True), (0, True))]
    try:
        for node in nodes:
            print("--", node.what)
            node.check_runs()
        print("-- backups")
        backups_stay()
        print("-- LastScan after a failed write")
        last_scan_waits_for_the_list()
    finally:
        for node in nodes:
            if check.failures:
                print("program directory kept in", node.home.path)
            else:
                node.home.close()
    return check.finish()


if __name__ == "__main__":
    sys.exit(main())
