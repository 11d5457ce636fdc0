"""What the TIC run's black-box tests share: a node in a temporary program
directory (configuration, area control file, the directories of a node),
TIC files written as links write them, and readers of what the run leaves.

Our node is 2:5020/1 with these links:
  2:5020/2  'up'     Crash, AutoCreate, AutoLink, Notify  (the uplink)
  2:5020/3  'down'   Normal                               (a downlink)
  2:5020/4  'paused' Hold, Pause                          (a paused downlink)
  2:5020/5  'five'   Normal, AutoCreate                   (no AutoLink)
  2:5020/6  'six'    Hold                                 (no flags)
Everything the program reads is CP866 with CR LF line ends.
"""

import binascii
import calendar
import os
import re
import time

from arbolet_home import ArboletHome
from checks import Checks
from gen_support import catalogue_text

HATCH_PW = "Hatch-Secret"
UTC = 3
LINKS = [
    "2:5020/2, 'up', Crash, AutoCreate, AutoLink, Notify",
    "2:5020/3, 'down', Normal",
    "2:5020/4, 'paused', Hold, Pause",
    "2:5020/5, 'five', Normal, AutoCreate",
    "2:5020/6, 'six', Hold",
]
PASSWORDS = {"2:5020/2": "up", "2:5020/3": "down", "2:5020/4": "paused", "2:5020/5": "five", "2:5020/6": "six"}
DIRECTORIES = ("in", "out", "tic", "bad", "pass", "auto", "netmail")


def crc_of(data):
    return binascii.crc32(data) & 0xFFFFFFFF


class TicNode(ArboletHome):
    """A program directory set up as a node that tosses file echoes."""

    def __init__(self, areas=(), echoes=(), links=LINKS, extra_config=""):
        super().__init__()
        for name in DIRECTORIES:
            os.makedirs(self.file(name), exist_ok=True)
        self.areas = list(areas)
        self.echoes = list(echoes)
        self.write_areas()
        lines = [
            "[Files.Bbs]", "Sorted Yes", "Formatting 2",
            "[FileList]", "FileAreaCtl " + self.file("FileArea.Ctl"), "MagicFiles " + self.file("freq.als"),
            "[FTN]", "PrimaryAddr 2:5020/1", "RobotAddr 2:5020/1.5", f"UTC {UTC}",
            "Inbound " + self.file("in"), "Outbound " + self.file("out"), "Netmail " + self.file("netmail"),
            "PktPassword PASSW",
            "[FileEcho]", "OutTicPath " + self.file("tic"), "BadTicPath " + self.file("bad"),
            "AutoCreate " + self.file("auto"), "Passthrough " + self.file("pass"), "HatchPw " + HATCH_PW,
            "[Links]", *links,
        ]
        self.write("arbolet.Cfg", "\r\n".join(lines) + "\r\n" + extra_config)

    def write_areas(self):
        """FileArea.Ctl from the areas (name, directory) and echoes (dicts)."""
        text = ""
        for name, directory in self.areas:
            os.makedirs(self.file(directory), exist_ok=True)
            text += (f"[FileArea]\r\nName '{name}'\r\nDLPath {self.file(directory)}/\r\n"
                     f"FileList {self.file(directory, 'files.bbs')}\r\n")
        for echo in self.echoes:
            text += f"[FileEcho]\r\nEchoTag '{echo['tag']}'\r\n"
            if echo.get("area"):
                text += f"Area '{echo['area']}'\r\n"
            text += f"State {echo.get('state', 'Alive')}\r\n"
            if echo.get("paranoia"):
                text += f"Paranoia {echo['paranoia']}\r\n"
            if echo.get("uplinks"):
                text += "Uplink " + " ".join(echo["uplinks"]) + "\r\n"
            if echo.get("downlinks"):
                text += "Downlink " + " ".join(echo["downlinks"]) + "\r\n"
            for hook in echo.get("hooks", ()):
                text += f"Hook '{hook}'\r\n"
        self.write("FileArea.Ctl", text)

    # -- what arrives -------------------------------------------------------

    def arrive(self, name, data):
        """A file in the inbound; returns its CRC."""
        self.write(os.path.join("in", name), data)
        return crc_of(data)

    def tic(self, name, area, file, crc=None, sender="2:5020/2", password=None, more=(), to="2:5020/1"):
        """A TIC in the inbound as a link writes it; returns its bytes."""
        lines = []
        if area is not None:
            lines.append("Area " + area)
        if file is not None:
            lines.append("File " + file)
        if crc is not None:
            lines.append(f"CRC {crc:08X}")
        lines += ["Desc A file from " + sender, "Origin " + sender, "From " + sender]
        if to is not None:
            lines.append("To " + to)
        lines += ["Path " + sender + " 1000000000 Sun Sep 09 04:46:40 2001 UTC+3", "Seenby " + sender]
        lines += list(more)
        lines.append("Pw " + (PASSWORDS.get(sender, "") if password is None else password))
        data = ("\r\n".join(lines) + "\r\n").encode("cp866")
        self.write(os.path.join("in", name), data)
        return data

    # -- what the run leaves --------------------------------------------------

    def names(self, directory):
        path = self.file(directory)
        return sorted(os.listdir(path)) if os.path.isdir(path) else []

    def bad_reasons(self):
        """{TIC name: reason} of bad_tic.log."""
        if not self.exists("bad/bad_tic.log"):
            return {}
        reasons = {}
        for line in self.read("bad/bad_tic.log").split("\r\n"):
            match = re.match(r"\d\d-\w\w\w-\d\d \d\d:\d\d:\d\d (\S+) (.*)$", line)
            if match:
                reasons[match.group(1)] = match.group(2)
        return reasons

    def flow_lines(self, name):
        return self.read(os.path.join("out", name)).split("\r\n")[:-1] if self.exists(os.path.join("out", name)) else []

    def logged(self, text):
        return any(line.endswith(text) for line in self.log_lines())


PATH_LINE = re.compile(r"Path 2:5020/1 (\d+) (\w\w\w) (\w\w\w) (\d\d) (\d\d):(\d\d):(\d\d) (\d{4}) UTC\+3$")


def own_path_line_is_sound(line):
    """Our Path line: its seconds are its local date and time less the
    offset from UTC, and its weekday is that date's."""
    match = PATH_LINE.match(line)
    if not match:
        return False
    seconds, weekday, month, day, hour, minute, second, year = match.groups()
    local = time.strptime(f"{year} {month} {day} {hour}:{minute}:{second}", "%Y %b %d %H:%M:%S")
    return (calendar.timegm(local) - UTC * 3600 == int(seconds)
            and time.strftime("%a", local) == weekday)


def forwarded_tics(node):
    """{file name: (TIC name, TIC text)} of the TICs in the outgoing TIC directory."""
    found = {}
    for name in node.names("tic"):
        text = node.read(os.path.join("tic", name))
        match = re.search(r"\r\nFile (.*?)\r\n", text)
        found.setdefault(match.group(1) if match else "", []).append((name, text))
    return found


__all__ = ["TicNode", "Checks", "catalogue_text", "crc_of", "own_path_line_is_sound", "forwarded_tics",
           "HATCH_PW"]
