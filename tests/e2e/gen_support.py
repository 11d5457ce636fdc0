"""What the GEN run's black-box tests share: the catalogue texts, a program
directory with a configuration and an area control file written from
Python values, archives and files with chosen dates, and readers of the
files GEN writes (description lists, the area control file, the
announcement store).

Everything the program reads is written in CP866 with CR LF line ends.
"""

import binascii
import calendar
import os
import re
import shutil
import struct
import subprocess
import time
import zipfile

from arbolet_home import BIN_DIR, ArboletHome

SOURCE_DIR = os.environ.get("ARBOLET_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
DEFAULT_SCRIPTS = ("AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr")
DEFAULT_DESCRIPTION = "Понятия не имею..."
DAY = 86400

_catalogue = None


def catalogue_text(number, *args):
    """Catalogue text `number` of the resource source, with %s and %d filled."""
    global _catalogue
    if _catalogue is None:
        _catalogue = {}
        section = None
        with open(os.path.join(SOURCE_DIR, "resources", "arbolet.res.txt"), encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\r\n")
                if line.startswith("[") and line.endswith("]") and " " not in line:
                    section = line
                    continue
                if section != "[STRLIST]" or line.startswith(";") or "=" not in line:
                    continue
                key, _, text = line.partition("=")
                if not key.strip().isdigit():
                    continue
                text = text.strip()
                if len(text) >= 2 and text.startswith('"') and text.endswith('"'):
                    text = text[1:-1]
                _catalogue[int(key)] = text
    text = _catalogue[number]
    values = iter(args)
    return re.sub(r"%[sd%]", lambda m: "%" if m.group(0) == "%%" else str(next(values)), text)


def dos_rounded(seconds):
    """A time as a packed DOS time keeps it: whole seconds, even."""
    return int(seconds) // 2 * 2


def local_seconds(seconds):
    """A time as the program counts it: seconds since 1970 of local time."""
    return calendar.timegm(time.localtime(seconds))


def set_mtime(path, seconds):
    os.utime(path, (seconds, seconds))


def ftn_date(seconds):
    return time.strftime("%d %b %y  %H:%M:%S", time.localtime(seconds))


# -- files of the areas ------------------------------------------------------

def make_zip(path, members, mtime=None):
    """A zip of (name, bytes) members, written by Python's zipfile (deflated)."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as z:
        for name, data in members:
            info = zipfile.ZipInfo(name, date_time=(2001, 2, 3, 4, 5, 6))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    if mtime is not None:
        set_mtime(path, mtime)
    return path


def archive_with(words, path, members):
    """An archive made by a real archiver from (name, bytes) members: they
    are written to a work directory, where `words`, the archive's path and
    the members' names run."""
    work = path + ".parts"
    os.makedirs(work)
    try:
        for name, data in members:
            make_file(os.path.join(work, name), data)
        result = subprocess.run([*words, os.path.abspath(path), *[n for n, _ in members]],
                                cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if result.returncode != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(words), result.stderr.decode("latin-1")))
    finally:
        shutil.rmtree(work)
    return path


def make_arj(path, members, mtime=None):
    """An arj made by the arj archiver (`arj a -2d`) from (name, bytes) members."""
    archive_with(["arj", "a", "-2d"], path, members)
    if mtime is not None:
        set_mtime(path, mtime)
    return path


def make_file(path, data, mtime=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("cp866") if isinstance(data, str) else data)
    if mtime is not None:
        set_mtime(path, mtime)
    return path


def diz(*lines):
    return "".join(line + "\r\n" for line in lines).encode("cp866")


# -- the program directory ---------------------------------------------------

def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


class GenHome(ArboletHome):
    """A program directory for GEN: configuration keys and areas are kept as
    Python values and written before each run."""

    def __init__(self):
        super().__init__()
        self.temp = self.file("temp")
        os.makedirs(self.temp)
        for d in ("inbound", "outbound", "netmail"):
            os.makedirs(self.file(d))
        self.keys = {
            "System": {"FileNameApi": "0"},
            "Files.Bbs": {
                "Formatting": "0", "UseAloneCmt": "No", "Sorted": "Yes", "UseDLC": "No",
                "ReadOnly": "No", "BAK_Level": "0", "DropMissing": "Yes", "TouchNew": "Yes",
                "KeepOldCmt": "No", "NewFilesAge": "10",
            },
            "FileList": {
                "ScanNewFiles": "Yes", "BuildAllList": "Yes", "BuildNewList": "Yes",
                "BuildNewRep": "Yes", "BuildBestArea": "No", "FileAreaCtl": "FileArea.Ctl",
                "AllFilesList": self.file("AllFiles.Txt"), "NewFilesList": self.file("NewFiles.Txt"),
                "FreqDirList": self.file("freq.dir"),
                "AllFilesScript": "AllFiles.Scr", "NewFilesScript": "NewFiles.Scr",
            },
            "FTN": {
                "PrimaryAddr": "2:5020/1", "RobotAddr": "2:5020/1.5",
                "Inbound": self.file("inbound"), "Outbound": self.file("outbound"),
                "Netmail": self.file("netmail"), "PktPassword": "PASSW",
            },
        }
        self.lists = {
            "DIZ": ["FILE_ID.DIZ"],
            "Archive": ["*.arj arj x -y"],
            "Fetch": [],
            "Exclude": [],
            "Poster": [],
        }
        self.areas = []
        self.scripts_from_build = self.install_scripts()

    def install_scripts(self):
        """The default scripts of the build when it has them, else minimal
        ones of our own that list every file with its description."""
        found = [n for n in DEFAULT_SCRIPTS if os.path.exists(os.path.join(BIN_DIR, n))]
        if len(found) == len(DEFAULT_SCRIPTS):
            for name in DEFAULT_SCRIPTS:
                shutil.copy(os.path.join(BIN_DIR, name), self.path)
            return True
        listing = ("//AreaLoop\n'Область ' + AreaName\n//FileLoop\n//If NOT AloneCmt\n"
                   "Pad(FileName, 13) + FileComment()\n//EndIf\n//EndFileLoop\n//EndAreaLoop\n")
        self.write("AllFiles.Scr", crlf("'Все файлы'\n" + listing))
        self.write("NewFiles.Scr", crlf("'Новые файлы'\n" + listing))
        self.write("NewRep.Scr", crlf("'Привет, ' + FirstName\n" + listing))
        return False

    def add_area(self, name, directories, file_list, **keys):
        for d in directories:
            os.makedirs(d, exist_ok=True)
        area = {"Name": name, "DLPath": list(directories), "FileList": file_list}
        area.update(keys)
        self.areas.append(area)
        return area

    def write_config(self):
        out = []
        for section in ("System", "Files.Bbs", "FileList"):
            out.append("[%s]" % section)
            out += ["%-16s %s" % (k, v) for k, v in self.keys[section].items()]
        for section, items in self.lists.items():
            if section == "Poster" or not items:
                continue
            out.append("[%s]" % section)
            out += items
        out.append("[FTN]")
        out += ["%-16s %s" % (k, v) for k, v in self.keys["FTN"].items()]
        if self.lists["Poster"]:
            out.append("[Poster]")
            out += self.lists["Poster"]
        self.write("arbolet.Cfg", "\r\n".join(out) + "\r\n")

    def write_area_control_file(self):
        out = []
        for area in self.areas:
            out += [";", "[FileArea]", "Name                '%s'" % area["Name"]]
            out += ["DLPath              %s/" % d.rstrip("/") for d in area["DLPath"]]
            out.append("FileList            %s" % area["FileList"])
            for key in ("Group", "Scan", "Sorted", "AloneCmt"):
                if key in area:
                    out.append("%-19s %s" % (key, area[key]))
            if "LastScan" in area:
                out.append("LastScan            '%s'" % ftn_date(area["LastScan"]))
        self.write("FileArea.Ctl", "\r\n".join(out) + "\r\n")

    def gen(self, *options, write=True, timeout=300):
        """GEN with the configuration as it stands in `keys` and `lists`. The
        area control file is written from `areas` before the first run only;
        after that it is the program's."""
        if write:
            self.write_config()
            if not self.exists("FileArea.Ctl"):
                self.write_area_control_file()
        return self.run("GEN", *options, timeout=timeout)

    def gen_command(self, *options):
        return [os.path.join(BIN_DIR, "arbolet"), "GEN", *options]

    def environment(self):
        env = dict(os.environ)
        env["ARBOLET_HOME"] = self.path
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        env["TEMP"] = self.temp
        env.pop("TERM", None)
        return env

    def run(self, *words, timeout=300):
        env = self.environment()
        result = subprocess.run([os.path.join(BIN_DIR, "arbolet"), *words], cwd=self.path, env=env,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        result.out = result.stdout.decode("utf-8", "replace")
        result.err = result.stderr.decode("utf-8", "replace")
        return result

    def log_since(self, mark):
        """The log lines written after the first `mark` bytes of the log."""
        data = self.read_bytes("arbolet.Log")[mark:]
        return data.decode("cp866").replace("\r\n", "\n").split("\n")

    def log_size(self):
        path = self.file("arbolet.Log")
        return os.path.getsize(path) if os.path.exists(path) else 0


# -- readers of what GEN writes ----------------------------------------------

def read_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    return data.decode("cp866").split("\r\n")


def description_entries(data, formatting=0):
    """The entries of a description list in any layout, read the way the
    program reads them, in list order, duplicates kept: [(upper-case name,
    the text after the name and its blank, [continuation lines without
    trailing blanks])]; comments are dropped. Fails on a line that a complete
    list written by the program cannot hold."""
    text = data.decode("cp866")
    if text and not text.endswith("\r\n"):
        raise ValueError("the list does not end with CR LF: %r" % text[-40:])
    entries, current = [], None
    for line in text.split("\r\n")[:-1]:
        if line and line[0] not in " >":
            if line.startswith('"'):
                end = line.index('"', 1)
                if line[end + 1:end + 2] not in ("", " "):
                    raise ValueError("no blank after the quoted name: %r" % line)
                name, rest = line[1:end], line[end + 2:]
            elif formatting in (0, 1):
                name, rest = line.split(" ", 1)[0], line[13:]
            else:
                name, _, rest = line.partition(" ")
                if len(line) > 13 and line[len(name):13].strip() == "" and line[13:14] != " ":
                    rest = line[13:]
            current = (name.upper(), rest, [])
            entries.append(current)
        elif line.startswith(">"):
            if current is not None:
                current[2].append(line[1:].rstrip())
        elif line.startswith(" " * 13) or line == "":
            if current is not None:
                current[2].append(line[13:].rstrip())
        else:
            current = None  # a comment entry
    return entries


def parse_files_bbs(data, formatting=0):
    """A description list in any layout: {upper-case name: [description
    lines]}, in list order, blank lines dropped, the lines of a name listed
    twice joined."""
    entries = {}
    for name, first, more in description_entries(data, formatting):
        lines = entries.setdefault(name, [])
        if first.strip():
            lines.append(first.strip())
        lines += more
    return {name: [l for l in lines if l != ""] for name, lines in entries.items()}


def read_files_bbs(path, formatting=0):
    with open(path, "rb") as f:
        return parse_files_bbs(f.read(), formatting)


def parse_area_control_file(data):
    """[{key: [values]}] of the [FileArea] records; fails on a torn file."""
    text = data.decode("cp866")
    if not text.endswith("\r\n"):
        raise ValueError("the area control file does not end with CR LF")
    areas = []
    for line in text.split("\r\n")[:-1]:
        prepared = line[2:] if line.startswith(";#") else line
        prepared = prepared.split(";", 1)[0].strip()
        if not prepared:
            continue
        if prepared.lower() == "[filearea]":
            areas.append({})
        elif prepared.lower() == "[fileecho]":
            areas.append({"echo": True})
        else:
            key, _, value = prepared.partition(" ")
            if not areas:
                raise ValueError("key line before any record: %r" % line)
            areas[-1].setdefault(key, []).append(value.strip())
    return [a for a in areas if "echo" not in a]


SIGNATURE = b"ARBOLET  Announce\x1a"


def parse_store(data):
    """The announcement store: [(name, date, area crc)] in file order. Reads
    the version the program writes (4, whole names) and the older one (3,
    names cut to 12 characters); fails on anything else or a torn file."""
    if data[:18] != SIGNATURE:
        raise ValueError("bad signature %r" % data[:18])
    version, count, limit, delta = struct.unpack_from("<Hiii", data, 18)
    if version not in (3, 4) or delta != 50 or limit < count:
        raise ValueError("bad header: version %d count %d limit %d delta %d" % (version, count, limit, delta))
    records = []
    at = 32
    for i in range(count):
        length = data[at]
        if version == 3:
            if length > 12 or data[at + 1 + length:at + 13].strip(b"\0"):
                raise ValueError("bad record %d" % i)
            name = data[at + 1:at + 1 + length].decode("cp866")
            date, crc = struct.unpack_from("<iI", data, at + 13)
            at += 21
        else:
            name = data[at + 1:at + 1 + length].decode("cp866")
            date, crc = struct.unpack_from("<iI", data, at + 1 + length)
            if data[at + 9 + length] not in (0, 1):
                raise ValueError("bad flags of record %d" % i)
            at += 10 + length
        records.append((name, date, crc))
    if len(data) != at + 1 or data[-1] != 0:
        raise ValueError("%d bytes for %d records" % (len(data), count))
    return records


def area_crc(name):
    return binascii.crc32(name.encode("cp866"))
