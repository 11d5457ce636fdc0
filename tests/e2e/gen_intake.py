#!/usr/bin/env python3
"""What GEN takes in from the files of an area, end to end, with the real
archivers (zip and unzip, arj, lha) and hostile or unusual input: archives
whose description files hold control characters, option-like names, links,
millions of empty lines or entries that climb out of their directory; LZH
archives of header level 2; files dated before 1980 and after 2107; files of
more than 2 GiB and busy download counters; long names that agree in their
first 12 characters; outputs that are links, FIFOs or devices; a missing
magic list and the exit codes of runs that an error ended.

Each scenario runs GEN on a program directory of its own and checks what GEN
leaves on disk and in the log.
"""

import binascii
import os
import shutil
import stat
import struct
import subprocess
import sys
import threading
import time

from checks import Checks
from gen_support import (DAY, DEFAULT_DESCRIPTION, GenHome, archive_with, area_crc, catalogue_text, diz,
                         dos_rounded, local_seconds, make_arj, make_file, make_zip, parse_store, read_lines,
                         set_mtime)
from mail_readers import parse_pkt
from peers import Peers

check = Checks()
peers = Peers()


def logged(lines, text, mark=None):
    return any(line[2:] == text and (mark is None or line[:2] == mark) for line in lines)


def warned(lines, text):
    return logged(lines, text, "? ")


def errors(lines):
    return [line for line in lines if line.startswith("! ") or line.startswith("!!")]


def run_gen(home, *options, timeout=300):
    mark = home.log_size()
    result = home.gen(*options, timeout=timeout)
    log = home.log_since(mark)
    return result, log


def list_lines(path):
    """The lines of a description list as bytes, without their CR LF."""
    if not check(os.path.exists(path), "%s was written" % path):
        return []
    with open(path, "rb") as f:
        data = f.read()
    check(data.endswith(b"\r\n") or data == b"", "%s ends with CR LF" % path)
    return data.split(b"\r\n")[:-1]


def entry_lines(path, name):
    """The description of `name` in a list of layout 0, each line as text."""
    lines = [l.decode("cp866") for l in list_lines(path)]
    found = None
    for line in lines:
        if found is None:
            if line.upper().startswith(name.upper() + " "):
                found = [line[13:]]
        elif line.startswith(" " * 13) or line == "":
            found.append(line[13:])
        else:
            break
    return found


def only_text_bytes(data):
    """True when the bytes hold no control character but TAB and CR LF pairs."""
    for i, b in enumerate(data):
        if b >= 32 or b == 9:
            continue
        if b == 13 and data[i + 1:i + 2] == b"\n":
            continue
        if b == 10 and i > 0 and data[i - 1] == 13:
            continue
        return False
    return True


def new_home():
    home = GenHome()
    home.keys["Files.Bbs"]["BAK_Level"] = "1"
    return home


def dead_pid():
    child = subprocess.Popen(["true"])
    child.wait()
    return child.pid


def patch_arj_names(path, old, new):
    """Renames entries of an arj in place (names of equal length), with the
    header CRCs made right again: names that arj itself would never store."""
    assert len(old) == len(new)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = 0
    while True:
        size = struct.unpack_from("<H", data, at + 2)[0]
        if size == 0:
            break
        basic = bytes(data[at + 4:at + 4 + size]).replace(old, new)
        data[at + 4:at + 4 + size] = basic
        struct.pack_into("<I", data, at + 4 + size, binascii.crc32(basic) & 0xffffffff)
        p = at + 4 + size + 4
        while True:
            extended = struct.unpack_from("<H", data, p)[0]
            p += 2
            if extended == 0:
                break
            p += extended + 4
        at = p + (struct.unpack_from("<I", basic, 12)[0] if at else 0)
    with open(path, "wb") as f:
        f.write(data)


def make_lzh(path, members, level=None):
    """An lzh made by lha from (name, bytes) members; lha's own header level
    (2) unless one is given."""
    return archive_with(["lha", "a" if level is None else "a%d" % level], path, members)


def packets_text(home):
    """The message bodies of the packets in the inbound directory, as bytes."""
    inbound = home.file("inbound")
    bodies = []
    for name in sorted(os.listdir(inbound)):
        if not name.lower().endswith(".pkt"):
            continue
        with open(os.path.join(inbound, name), "rb") as f:
            bodies += [m["text"] for m in parse_pkt(f.read())["messages"]]
    return bodies


# -- the scenarios -------------------------------------------------------------

def links_and_special_outputs():
    """A files.bbs that is a link stays one, and its target gets the new list;
    outputs that are a FIFO or a device are written in place."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        shared = home.file("shared")
        os.makedirs(shared)
        make_file(shared + "/soft.bbs", "OLD.TXT      Hand description of old\r\n")
        home.add_area("Soft", [soft], soft + "/files.bbs", LastScan=time.time() - DAY)
        os.symlink("../../shared/soft.bbs", soft + "/files.bbs")
        make_file(soft + "/old.txt", "old\n", time.time() - 30 * DAY)
        make_zip(soft + "/new.zip", [("FILE_ID.DIZ", diz("New zip"))])
        # The directory list through a link, the all-files list into a pipe
        # that a reader empties, the new-files list to a null device.
        os.symlink(shared + "/freq.dir", home.file("freq.dir"))
        fifo = home.file("AllFiles.Txt")
        os.mkfifo(fifo)
        device = home.file("null")
        try:
            os.mknod(device, stat.S_IFCHR | 0o666, os.makedev(1, 3))
        except PermissionError:
            device = "/dev/null"  # only root could rename over it
        home.keys["FileList"]["NewFilesList"] = device
        received = []

        def read_pipe():
            # Opening for reading waits for the writer; reading until its
            # end takes every list written there.
            for _ in range(2):
                with open(fifo, "rb") as f:
                    received.append(f.read())
        reader = threading.Thread(target=read_pipe, daemon=True)
        reader.start()
        home.write_area_control_file()
        os.rename(home.file("FileArea.Ctl"), shared + "/FileArea.Ctl")
        os.symlink(shared + "/FileArea.Ctl", home.file("FileArea.Ctl"))
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        check(os.path.islink(soft + "/files.bbs"), "files.bbs is still a link")
        text = open(shared + "/soft.bbs", "rb").read().decode("cp866")
        check("NEW.ZIP      New zip" in text and "Hand description of old" in text,
              "the link's target holds the new list: %r" % text)
        check(os.path.isfile(soft + "/files.BA1") and not os.path.islink(soft + "/files.BA1")
              and b"Hand description of old" in open(soft + "/files.BA1", "rb").read(),
              "the backup is a copy beside the link")
        check(os.path.islink(home.file("freq.dir")) and os.path.isfile(shared + "/freq.dir"),
              "the directory list went through its link")
        check(os.path.islink(home.file("FileArea.Ctl")) and b"LastScan" in open(shared + "/FileArea.Ctl", "rb").read(),
              "the area control file went through its link")
        check(stat.S_ISFIFO(os.lstat(fifo).st_mode), "the FIFO is still a FIFO")
        check(stat.S_ISCHR(os.lstat(device).st_mode), "the device is still a device")
        # The reader may wait for a second list that never comes.
        open(fifo, "wb").close()
        reader.join(10)
        check(received and b"New zip" in received[0], "the all-files list came through the pipe")
        leftovers = [n for d in (home.path, soft, shared) for n in os.listdir(d) if n.endswith(".tmp")]
        check(not leftovers, "no temporary file left: %s" % leftovers)
    finally:
        home.close()


CONTROL_DIZ = (b"Tool 1.0\rAREA:NETMAIL\r\x01INTL 1:1/1 2:2/2\r\n"
               b"\x1b[1;33mColour\x1b[0m and a bell\x07 and a NUL\x00 inside\r\n"
               b"col1\tcol2\r\n"
               b"\x1aSAUCE00 after the end of the text")


def control_characters():
    """Control characters of a description file reach no list and no report."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs", LastScan=time.time() - DAY)
        make_zip(soft + "/lib.zip", [("FILE_ID.DIZ", CONTROL_DIZ)])
        make_arj(soft + "/arc.arj", [("FILE_ID.DIZ", CONTROL_DIZ)])
        home.lists["Poster"] = ["R50.FILES, Arbolet, 2:5020/1.5, All, 2:5020/1, New files, 'NewRep.Scr'"]
        result, log = run_gen(home)
        check(result.returncode == 1, "GEN posts its report: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        data = open(soft + "/files.bbs", "rb").read()
        check(only_text_bytes(data), "files.bbs holds no control character: %r" % data)
        for name in ("LIB.ZIP", "ARC.ARJ"):
            got = entry_lines(soft + "/files.bbs", name)
            check(got == ["Tool 1.0", "AREA:NETMAIL", "INTL 1:1/1 2:2/2", "Colour and a bell and a NUL inside",
                          "col1\tcol2"], "%s described as text: %r" % (name, got))
        check(only_text_bytes(home.read_bytes("AllFiles.Txt")), "the all-files list holds no control character")
        bodies = packets_text(home)
        check(bodies, "a report was posted")
        for body in bodies:
            lines = body.split(b"\r")
            check(not any(l.startswith(b"\x01INTL 1:1/1") or l.startswith(b"AREA:NETMAIL") for l in lines),
                  "no kludge or area line from a description in the report: %r" % lines)
            check(b"INTL 1:1/1 2:2/2" in body and b"a NUL inside" in body,
                  "the text itself is in the report, the part after the NUL too")
    finally:
        home.close()


def option_names_and_links_in_archives():
    """Names that look like options never reach the archiver; a description
    file that is a link is never read."""
    missing = peers.missing("unzip", "zip")
    if missing:
        return missing
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        home.lists["DIZ"] = ["*.DIZ"]
        home.lists["Archive"] = ["*.pak unzip -o"]
        make_zip(soft + "/odd.pak", [("-d.diz", diz("Taken as an option")), ("readme.txt", b"read me")])
        secret = home.file("secret.txt")
        make_file(secret, "root:x:0:0:secret\r\n")
        work = home.file("zipwork")
        os.makedirs(work)
        os.symlink(secret, work + "/FILE_ID.DIZ")
        subprocess.run(["zip", "-q", "-y", soft + "/link.pak", "FILE_ID.DIZ"], cwd=work, check=True)
        shutil.rmtree(work)
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(warned(log, catalogue_text(395, "-d.diz", soft + "/odd.pak")), "the option-like name is skipped (395)")
        check(entry_lines(soft + "/files.bbs", "ODD.PAK") == [DEFAULT_DESCRIPTION],
              "odd.pak keeps the default: %r" % entry_lines(soft + "/files.bbs", "ODD.PAK"))
        check(warned(log, catalogue_text(397, "FILE_ID.DIZ", "unzip")), "the link is not read (397)")
        check(entry_lines(soft + "/files.bbs", "LINK.PAK") == [DEFAULT_DESCRIPTION],
              "link.pak keeps the default: %r" % entry_lines(soft + "/files.bbs", "LINK.PAK"))
        check(b"secret" not in home.read_bytes("AllFiles.Txt"), "the link's target is in no list")
        check(os.listdir(home.temp) == [], "nothing left in TempPath: %s" % os.listdir(home.temp))
        strays = [os.path.join(d, n) for d in (home.path, soft) for n in os.listdir(d) if n in (".diz", "-d.diz")]
        check(not strays, "nothing unpacked elsewhere: %s" % strays)
    finally:
        home.close()


def description_bombs():
    """A small archive whose description is millions of empty lines."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        bomb = b"Bomb top\r\n" + b"\r\n" * 5000000 + b"Bomb bottom\r\n"
        make_arj(soft + "/bomb.arj", [("FILE_ID.DIZ", bomb)])
        check(os.path.getsize(soft + "/bomb.arj") < 100000, "the bomb is small")
        make_zip(soft + "/lines.zip", [("FILE_ID.DIZ", b"".join(b"line %d\r\n" % i for i in range(1, 201)))])
        make_arj(soft + "/gaps.arj", [("FILE_ID.DIZ", b"first\r\n\r\n\r\n\r\n \r\nsecond\r\n")])
        start = time.time()
        result, log = run_gen(home, timeout=120)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        print("   GEN over the bomb took %.1f s" % (time.time() - start))
        check(os.path.getsize(soft + "/files.bbs") < 20000, "files.bbs stays small: %d bytes"
              % os.path.getsize(soft + "/files.bbs"))
        check(os.path.getsize(home.file("AllFiles.Txt")) < 40000, "the all-files list stays small")
        check(entry_lines(soft + "/files.bbs", "BOMB.ARJ") == ["Bomb top"],
              "the bomb is its first line: %r" % (entry_lines(soft + "/files.bbs", "BOMB.ARJ") or [])[:5])
        lines = entry_lines(soft + "/files.bbs", "LINES.ZIP")
        check(lines == ["line %d" % i for i in range(1, 51)], "fifty lines of two hundred: %r" % lines[-2:])
        check(entry_lines(soft + "/files.bbs", "GAPS.ARJ") == ["first", "", "second"],
              "a run of empty lines is one: %r" % entry_lines(soft + "/files.bbs", "GAPS.ARJ"))
    finally:
        home.close()


def the_temporary_directory():
    """arj unpacks every entry of the name asked for, in directories and
    climbing out of them: all of it goes, and only the top file is read."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        work = home.file("arjwork")
        for name, text in (("FILE_ID.DIZ", "Top"), ("cc/dd/FILE_ID.DIZ", "Deep"), ("xx/xx/FILE_ID.DIZ", "Climb")):
            make_file(os.path.join(work, name), diz(text))
        subprocess.run(["arj", "a", "-2d", "-y", soft + "/climb.arj", "FILE_ID.DIZ", "cc/dd/FILE_ID.DIZ",
                        "xx/xx/FILE_ID.DIZ"], cwd=work, stdout=subprocess.DEVNULL, check=True)
        shutil.rmtree(work)
        patch_arj_names(soft + "/climb.arj", b"xx/xx", b"../..")
        # What killed runs left: a private directory and a list's temporary.
        stale = os.path.join(home.temp, ".arbolet.%d.0.dir" % dead_pid())
        os.makedirs(stale + "/cc")
        make_file(stale + "/FILE_ID.DIZ", "stale")
        torn = os.path.join(soft, ".files.bbs.%d.0.tmp" % dead_pid())
        make_file(torn, "torn list")
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        got = entry_lines(soft + "/files.bbs", "CLIMB.ARJ")
        # arj writes ../../FILE_ID.DIZ over the top one: either is the top file.
        check(got in (["Top"], ["Climb"]), "the top file is read, never the deep one: %r" % got)
        check(os.listdir(home.temp) == [], "TempPath is empty: %s" % os.listdir(home.temp))
        check(not os.path.exists(torn), "the torn temporary of a dead run is gone")
        strays = [n for d in (home.path, soft, os.path.dirname(home.temp)) for n in os.listdir(d)
                  if n in ("FILE_ID.DIZ", "cc", "xx")]
        check(not strays, "nothing unpacked elsewhere: %s" % strays)
    finally:
        home.close()


def magic_list_and_exit_codes():
    """A missing magic list is a warning; errors end GEN with exit code 2."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        make_zip(soft + "/new.zip", [("FILE_ID.DIZ", diz("New zip"))])
        home.keys["FileList"]["MagicFiles"] = home.file("Freq.Als")
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN without a magic list ends normally: %d" % result.returncode)
        check(warned(log, catalogue_text(402, home.file("Freq.Als"))), "the missing list is a warning (402)")
        check(not errors(log), "and no error: %s" % errors(log))
        check(entry_lines(soft + "/files.bbs", "NEW.ZIP") == ["New zip"], "the area was scanned and written")
        check(home.exists("AllFiles.Txt"), "the lists were made")

        # A list that cannot be written ends the run.
        home.keys["FileList"]["AllFilesList"] = home.file("no-such-directory", "AllFiles.Txt")
        make_file(soft + "/second.txt", "second\n")
        result, log = run_gen(home)
        check(result.returncode == 2, "an error that ends GEN gives exit code 2: %d" % result.returncode)
        check(logged(log, catalogue_text(506), "! "), "the batch run was ended by it (506)")
        home.keys["FileList"]["AllFilesList"] = home.file("AllFiles.Txt")

        # An error in the log before the scan: GEN does not begin.
        before = open(soft + "/files.bbs", "rb").read()
        with open(home.file("FileArea.Ctl"), "ab") as f:
            f.write(b"[FileArea]\r\nName 'Broken'\r\nSorted perhaps\r\n")
        make_file(soft + "/third.txt", "third\n")
        result, log = run_gen(home)
        check(result.returncode == 2, "GEN refused for earlier errors gives exit code 2: %d" % result.returncode)
        check(logged(log, catalogue_text(398), "! "), "and says why (398)")
        check(open(soft + "/files.bbs", "rb").read() == before, "nothing was scanned or written")
    finally:
        home.close()


def file_dates():
    """Times a DOS date cannot hold are logged and the file is dated now."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        home.keys["Files.Bbs"]["TouchNew"] = "No"
        early = time.mktime((1975, 6, 1, 12, 0, 0, 0, 0, -1))
        late = time.mktime((2110, 6, 1, 12, 0, 0, 0, 0, -1))
        make_file(soft + "/early.txt", "early\n", early)
        make_file(soft + "/late.txt", "late\n", late)
        make_file(soft + "/fine.txt", "fine\n", time.mktime((2003, 2, 5, 12, 0, 0, 0, 0, -1)))
        started = time.time()
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        for name in ("early.txt", "late.txt"):
            check(warned(log, catalogue_text(367, name)), "text 367 for %s at level 4" % name)
        check(sum(1 for line in log if line[2:] == catalogue_text(368)) == 2, "text 368 for each of them")
        check(not any(catalogue_text(367, "fine.txt") == line[2:] for line in log), "no warning for a good date")
        today = time.strftime("%d-%b-%y", time.localtime(started))
        listing = home.read("AllFiles.Txt")
        for name in ("EARLY.TXT", "LATE.TXT"):
            line = [l for l in listing.split("\r\n") if l.startswith(name)]
            check(line and today in line[0], "%s is dated today in the list: %r" % (name, line))
        fine = [l for l in listing.split("\r\n") if l.startswith("FINE.TXT")]
        check(fine and "05-Feb-03" in fine[0], "a good date is kept: %r" % fine)
        check("-107" not in listing and "-110" not in listing, "no date breaks the columns")
        check(int(os.path.getmtime(soft + "/early.txt")) == int(early), "the file on disk keeps its time")
    finally:
        home.close()


def lzh_archives():
    """lha's own archives (header level 2) are described; a damaged one,
    which lha 'extracts' to an empty file, has no description."""
    if peers.missing("lha"):
        return ["lha"]
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        home.lists["Archive"] = ["*.lzh lha xf"]
        text = diz("Lha program", "second line")
        make_lzh(soft + "/level2.lzh", [("readme.txt", b"x" * 3000), ("FILE_ID.DIZ", text)])
        make_lzh(soft + "/level1.lzh", [("FILE_ID.DIZ", text)], level=1)
        damaged = make_lzh(soft + "/damaged.lzh", [("readme.txt", b"y" * 3000), ("FILE_ID.DIZ", text * 30)])
        with open(damaged, "rb") as f:
            data = bytearray(f.read())
        # The packed data of the second entry, behind its whole header.
        header = data.index(b"-lh", data.index(b"-lh") + 1) - 2
        packed_at = header + struct.unpack_from("<H", data, header)[0]
        for i in range(packed_at + 2, len(data) - 1):
            data[i] ^= 0x55
        with open(damaged, "wb") as f:
            f.write(data)
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        for name in ("LEVEL2.LZH", "LEVEL1.LZH"):
            got = entry_lines(soft + "/files.bbs", name)
            check(got == ["Lha program", "second line"], "%s described: %r" % (name, got))
        check(not logged(log, catalogue_text(358, soft + "/level2.lzh")), "level 2 is not 'without description'")
        got = entry_lines(soft + "/files.bbs", "DAMAGED.LZH")
        check(got == [DEFAULT_DESCRIPTION], "the damaged archive keeps the default: %r" % got)
        check(logged(log, catalogue_text(396, "lha", "FILE_ID.DIZ", soft + "/damaged.lzh"), "  "),
              "it is logged as having no description (396)")
        check(not any("damaged" in line for line in log if line.startswith("? ")),
              "and is no warning: %r" % [l for l in log if l.startswith("? ")])
        check(os.listdir(home.temp) == [], "nothing left in TempPath: %s" % os.listdir(home.temp))
    finally:
        home.close()


def big_files_counters_and_library():
    """Sizes of 2 GiB and more and counters of four digits and more show
    whole in the default lists; the log names the archive library used."""
    home = new_home()
    try:
        if not home.scripts_from_build:
            return ["default scripts"]
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs", LastScan=time.time() - DAY)
        home.keys["Files.Bbs"]["UseDLC"] = "Yes"
        old = time.time() - 30 * DAY
        with open(soft + "/dvd.iso", "wb") as f:
            f.truncate(3 * 1024 ** 3)  # sparse: three GiB that take no disk
        set_mtime(soft + "/dvd.iso", old)
        make_file(soft + "/busy.zip", "x", old)
        make_file(soft + "/files.bbs", "DVD.ISO      [7] Debian DVD\r\nBUSY.ZIP     [12345] Downloaded a lot\r\n")
        make_zip(soft + "/new.zip", [("FILE_ID.DIZ", diz("New zip"))])
        result, log = run_gen(home)
        check(result.returncode in (0, 1), "GEN ends normally: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        listing = home.read("AllFiles.Txt").split("\r\n")
        dvd = [l for l in listing if l.startswith("DVD.ISO")]
        check(dvd and " 3.00G " in dvd[0], "the DVD shows its size: %r" % dvd)
        busy = [l for l in listing if l.startswith("BUSY.ZIP")]
        check(busy and "[12345]" in busy[0], "the counter shows every digit: %r" % busy)
        check(any(l[2:].startswith("Архивы .zip читает библиотека libarchive ") for l in log),
              "the log names the library really used")
        check(not any("DLL" in l for l in log), "and no DLL")
    finally:
        home.close()


def long_names_announced():
    """Long names alike in their first 12 characters are each announced; a
    store of the older version is still read."""
    home = new_home()
    try:
        soft = home.file("areas", "soft")
        now = time.time()
        home.add_area("Soft", [soft], soft + "/files.bbs", LastScan=now - DAY)
        home.keys["System"]["FileNameApi"] = "2"
        home.lists["Poster"] = ["R50.FILES, Arbolet, 2:5020/1.5, All, 2:5020/1, New files, 'NewRep.Scr'"]
        # Announced by an older program, whose store kept 12 characters.
        announced = now - 2 * DAY
        make_file(soft + "/nodelist_2026_354.zip", "354", announced)
        make_file(soft + "/files.bbs", "nodelist_2026_354.zip Nodelist of day 354\r\n")
        record = struct.pack("<B12sII", 12, b"nodelist_202", local_seconds(dos_rounded(announced)) & 0xffffffff,
                             area_crc("Soft"))
        home.write("arbolet.Ann", b"ARBOLET  Announce\x1a" + struct.pack("<Hiii", 3, 1, 50, 50) + record + b"\0")
        make_file(soft + "/nodelist_2026_355.zip", "355")
        make_file(soft + "/nodelist_2026_356.arj", "356")
        result, log = run_gen(home)
        check(result.returncode == 1, "the new files are announced: %d" % result.returncode)
        check(not errors(log), "no error: %s" % errors(log))
        text = b"".join(packets_text(home)).decode("cp866", "replace")
        for name in ("nodelist_2026_355.zip", "nodelist_2026_356.arj"):
            check(name in text, "%s is announced" % name)
        check("nodelist_2026_354.zip" not in text, "the file the older store knew is not announced again")
        store = parse_store(home.read_bytes("arbolet.Ann"))
        names = {n for n, _, _ in store}
        check(names == {"nodelist_2026_355.zip", "nodelist_2026_356.arj", "nodelist_202"},
              "the store holds whole names beside the old record: %s" % names)
        check(home.read_bytes("arbolet.Ann")[18:20] == b"\x04\x00", "and is written in version 4")
    finally:
        home.close()


def main():
    if peers.skip("every step (each reads archives made by arj and zip)", "arj", "zip"):
        return peers.verdict(0)
    for scenario in (links_and_special_outputs, control_characters, option_names_and_links_in_archives,
                     description_bombs, the_temporary_directory, magic_list_and_exit_codes, file_dates,
                     lzh_archives, big_files_counters_and_library, long_names_announced):
        print("--", scenario.__name__)
        missing = scenario()
        if missing:
            peers.lacking(scenario.__name__, missing)
    return peers.verdict(len(check.failures))


if __name__ == "__main__":
    sys.exit(main())
