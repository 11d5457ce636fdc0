"""What the robots' black-box tests share: a program directory for AFIX and
FIND runs (configuration, area control file, default scripts), crashmail
set up as the node's tosser beside it, and a reader of the area control
file, written here independently of the program (the readers of stored
messages and packets are mail_readers').

The node is 2:5020/1 with its robot at 2:5020/1.5; its links are 2:5020/2
(password secret, crash), 2:5020/3 (an uplink, password uppw, hold) and
2:5020/4 (password four, normal, asking for notices). Everything the program
reads is CP866 with CR LF line ends.
"""

import os
import shutil
import subprocess

from arbolet_home import BIN_DIR, ArboletHome
from crashmail_setup import write_crashmail_prefs


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


class RobotHome(ArboletHome):
    """A program directory whose netmail folder is crashmail's."""

    def __init__(self, netmail):
        super().__init__()
        self.netmail = netmail
        for d in ("inbound", "outbound", "areas/files"):
            os.makedirs(self.file(d))
        for name in ("Finder.Scr",):
            source = os.path.join(BIN_DIR, name)
            if os.path.exists(source):
                shutil.copy(source, self.path)
        self.links = ["2:5020/2, 'secret', Crash", "2:5020/3, 'uppw', Hold", "2:5020/4, 'four', Normal, Notify"]
        self.avail = ["2:5020/3, 'uplink3.lst'"]
        self.finder = ["Robot Finder", "Robot FileFind*", "Area Netmail, File Finder, 2:5020/1.5",
                       "Area R50.FILES, File Finder, 2:5020/1.5"]
        self.write("uplink3.lst", crlf(["FILES   Files of every kind", "MORE    More of them"]))
        self.write("AreaMgr.Hlp", crlf(["Send +TAG to subscribe and -TAG to leave.", "", "%List lists the echoes."]))

    def write_config(self):
        lines = [
            "[FileList]", "FileAreaCtl      FileArea.Ctl",
            "[FTN]", "PrimaryAddr      2:5020/1", "RobotAddr        2:5020/1.5",
            "Inbound          " + self.file("inbound"), "Outbound         " + self.file("outbound"),
            "Netmail          " + self.netmail, "PktPassword      PKTPW",
            "[Finder]", *self.finder,
            "[FileEcho]", "AreaFixHelp      AreaMgr.Hlp", "Robot AllFix", "Robot FileFix",
            "[Links]", *self.links,
            "[Avail]", *self.avail,
        ]
        self.write("arbolet.Cfg", crlf(lines))

    def write_area_control_file(self, echoes, areas=("Files",)):
        """Areas by name (each in areas/<lower-case name>/) and echoes as
        (tag, area or None, [uplinks], [downlinks])."""
        lines = []
        for name in areas:
            directory = self.file("areas", name.lower())
            os.makedirs(directory, exist_ok=True)
            lines += [";", "[FileArea]", "Name                '%s'" % name, "DLPath              %s/" % directory,
                      "FileList            %s/files.bbs" % directory]
        for tag, area, uplinks, downlinks in echoes:
            lines += [";", ";#[FileEcho]", ";#EchoTag            '%s'" % tag]
            if area:
                lines.append(";#Area               '%s'" % area)
            lines.append(";#State              Alive")
            if uplinks:
                lines.append(";#Uplink             " + " ".join(uplinks))
            if downlinks:
                lines.append(";#Downlink           " + " ".join(downlinks))
        self.write("FileArea.Ctl", crlf(lines))

    def run(self, *words, timeout=120, **kwargs):
        return super().run(*words, timeout=timeout, **kwargs)


def crashmail_node(root, extra=()):
    """crashmail as the node 2:5020/1: netmail into its folder, the links
    2:5020/2, /3 and /4 (and the robot's point) known, netmail to each routed
    to it, 2:5020/77 routed through 2:5020/2, the echo R50.FILES shared with
    2:5020/2, and empty netmail kept (an empty request is a request). Returns
    the prefs file's path and its directories."""
    return write_crashmail_prefs(root, ("netmail", "echo", "bad"), [
        "IMPORTEMPTYNETMAIL",
        'NODE 2:5020/2 "" "PKTPW" PACKNETMAIL',
        'NODE 2:5020/3 "" "PKTPW" PACKNETMAIL',
        'NODE 2:5020/4 "" "PKTPW" PACKNETMAIL',
        'NODE 2:5020/1.5 "" "PKTPW"',
        'ROUTE "2:5020/2" "2:5020/2" 2:5020/1',
        'ROUTE "2:5020/3" "2:5020/3" 2:5020/1',
        'ROUTE "2:5020/4" "2:5020/4" 2:5020/1',
        'ROUTE "2:5020/77" "2:5020/2" 2:5020/1',
        'NETMAIL "NETMAIL" 2:5020/1 MSG "{netmail}"',
        'AREA "BAD" 2:5020/1 MSG "{bad}"',
        'AREA "R50.FILES" 2:5020/1 MSG "{echo}"',
        "EXPORT 2:5020/2 2:5020/1.5",
        *extra,
    ])


def crashmail(prefs, *words):
    return subprocess.run(["crashmail", "SETTINGS", prefs, *words], capture_output=True)


def crashwrite(directory, from_name, from_addr, to_name, to_addr, subject, body, area=None, password="PKTPW"):
    """A packet from crashwrite in `directory` holding one message whose text
    is the lines of `body` (CP866 bytes or texts); returns its path."""
    before = set(os.listdir(directory))
    text = os.path.join(directory, "..", "crashwrite-body.txt")
    with open(text, "wb") as f:
        f.write(b"".join((line.encode("cp866") if isinstance(line, str) else line) + b"\n" for line in body))
    words = ["crashwrite", "DIR", directory, "FROMNAME", from_name, "FROMADDR", from_addr, "TONAME", to_name,
             "TOADDR", to_addr, "SUBJECT", subject, "TEXT", text, "PASSWORD", password]
    if area:
        words += ["AREA", area]
    result = subprocess.run(words, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError("crashwrite failed: %s" % result.stdout.decode("latin-1"))
    os.remove(text)
    made = sorted(set(os.listdir(directory)) - before)
    if len(made) != 1:
        raise RuntimeError("crashwrite made %s" % made)
    return os.path.join(directory, made[0])


def msg_numbers(directory):
    return sorted(int(n.split(".")[0]) for n in os.listdir(directory)
                  if n.lower().endswith(".msg") and n.split(".")[0].isdigit())


def read_echoes(path):
    """{tag: {"area", "state", "uplinks", "downlinks"}} of an area control
    file; fails on a torn file."""
    with open(path, "rb") as f:
        text = f.read().decode("cp866")
    if not text.endswith("\r\n"):
        raise ValueError("the area control file does not end with CR LF")
    echoes, current = {}, None
    for line in text.split("\r\n")[:-1]:
        prepared = (line[2:] if line.startswith(";#") else line).split(";", 1)[0].strip()
        if not prepared:
            continue
        if prepared.lower() in ("[filearea]", "[fileecho]"):
            current = {"uplinks": [], "downlinks": [], "area": None, "state": None} \
                if prepared.lower() == "[fileecho]" else None
            continue
        if current is None:
            continue
        key, _, value = prepared.partition(" ")
        value = value.strip()
        if key == "EchoTag":
            echoes[value.strip("'")] = current
        elif key == "Area":
            current["area"] = value.strip("'")
        elif key == "State":
            current["state"] = value
        elif key == "Uplink":
            current["uplinks"] += value.split()
        elif key == "Downlink":
            current["downlinks"] += value.split()
    return echoes


def full_address(text, base=(2, 5020, 1)):
    """An address of the area control file (short forms relative to the node)
    in full: "3" is 2:5020/3, "5021/4" is 2:5021/4."""
    zone, net, node = base
    point = "0"
    if "." in text:
        text, point = text.split(".", 1)
    if ":" in text:
        zone, text = text.split(":", 1)
    if "/" in text:
        net, text = text.split("/", 1)
    if text:
        node = text
    address = "%s:%s/%s" % (zone, net, node)
    return address if point in ("", "0") else address + "." + point
