#!/usr/bin/env python3
"""The soak test: three nodes on loopback and a clock.

  up    2:5020/1  hatches the files, answers AFIX (robot 2:5020/1.5), forwards
  down  2:5020/2  a downlink that subscribes and unsubscribes echoes by AFIX
  far   2:5020/3  a second downlink with fixed subscriptions, on hold

Each node has its program directory (ARBOLET_HOME), inbound, outbound and a
binkd on 127.0.0.1 on a port picked free at run time; each binkd runs
`arbolet TIC` from its exec hook after a session that brought TICs. Until
the time is up the harness hatches random files (0 bytes to 3 MB, names
with Cyrillic and blanks into the echoes whose every list can carry them)
with `arbolet HATCH`, runs the nodes' timers (crashmail TOSS and `arbolet
AFIX TIC` on the uplink, `arbolet TIC` on the downlinks, `arbolet GEN`
everywhere), makes the downlink's AFIX requests with crashwrite and mails
them through binkd to the uplink, whose crashmail tosses them into the
netmail folder, and breaks things at random moments: SIGKILL of a running
arbolet (its busy flag is then removed, as a reboot script does), SIGKILL of
a binkd (restarted a moment later, its stale flags removed) and, where the
machine lets us mount a tmpfs, a full disk on the uplink or the downlink
that is emptied a few seconds later.

Then every process is stopped, the mail is let through, one clean round is
run, and the nodes are checked: every hatched file is in its area on the
uplink and in the area of every downlink that was subscribed to its echo,
exactly once, byte for byte, with its description (or it is missing for a
reason the run knows: the echo was not subscribed, or the hatch failed);
no description list lost an entry; the configuration and the area control
file load without an error; no TIC or file is left in an inbound; the logs
hold no error the run did not expect.
"""

import argparse
import binascii
import errno
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from binkd_peer import find_binkd, free_port  # noqa: E402
from gen_support import DEFAULT_DESCRIPTION, description_entries  # noqa: E402
from mail_readers import parse_msg  # noqa: E402
from peers import Peers  # noqa: E402
from robots_support import crashwrite, crlf, full_address, msg_numbers, read_echoes  # noqa: E402

HATCH_PW = "SoakHatch"
PKT_PW = "PKTPW"
ECHOES = ["SOAK.%d" % n for n in range(1, 7)]
# Echoes 1 to 3 go to the downlink alone, whose list carries any name;
# 4 to 6 also to the far downlink, whose fixed-column list carries 8.3 names.
WIDE_ECHOES = ECHOES[:3]
FAR_ECHOES = ECHOES[3:]
DOWN_START = {"SOAK.1", "SOAK.2", "SOAK.4", "SOAK.5"}


def crc_of_file(path):
    crc = 0
    with open(path, "rb") as f:
        while True:
            block = f.read(1 << 20)
            if not block:
                return crc & 0xFFFFFFFF
            crc = binascii.crc32(block, crc)


def net_node(address):
    net, node = address.split(":")[1].split("/")
    return "%04x%04x" % (int(net), int(node))


def parse_list(data, formatting):
    """The file entries of a description list, in order, duplicates kept:
    [(upper-case name, [description lines])], blank continuation lines
    kept. Raises on a list that does not end with CR LF."""
    return [(name, ([first.rstrip()] if first.rstrip() else []) + more)
            for name, first, more in description_entries(data, formatting)]


class Node:
    def __init__(self, name, address, root, formatting, file_name_api):
        self.name = name
        self.address = address
        self.root = os.path.join(root, name)
        self.home = os.path.join(self.root, "home")
        self.formatting = formatting
        self.file_name_api = file_name_api
        self.port = free_port()
        self.binkd = None
        self.binkd_kills = 0
        self.tmpfs = False
        self.full_ranges = []  # (log offset at start, log offset at end) of disk-full rounds

    def dir(self, *parts):
        return os.path.join(self.root, *parts)

    def area_dir(self, tag):
        return self.dir("areas", tag.lower())

    def log_path(self):
        return os.path.join(self.home, "arbolet.Log")

    def log_size(self):
        try:
            return os.path.getsize(self.log_path())
        except OSError:
            return 0

    def make(self, bin_dir, links, echoes):
        """The directories, the configuration, the area control file."""
        for d in ("home", "in", "out", "tic", "bad", "pass", "auto", "netmail", "tmp-in", "pkt", "pids"):
            os.makedirs(self.dir(d), exist_ok=True)
        for tag in echoes:
            os.makedirs(self.area_dir(tag["tag"]), exist_ok=True)
        shutil.copy(os.path.join(bin_dir, "arbolet.Res"), self.home)
        lines = [
            "[Files.Bbs]", "Sorted Yes", "Formatting %d" % self.formatting, "BAK_Level 2",
            "[FileList]", "FileAreaCtl FileArea.Ctl", "BuildAllList Yes", "BuildNewList Yes", "BuildNewRep No",
            "AllFilesList " + self.dir("AllFiles.Txt"), "NewFilesList " + self.dir("NewFiles.Txt"),
            "AllFilesScript AllFiles.Scr", "NewFilesScript NewFiles.Scr", "NewRepScript NewRep.Scr",
            "[FTN]", "PrimaryAddr " + self.address, "RobotAddr " + self.address + ".5", "UTC 3",
            "Inbound " + self.dir("in"), "Outbound " + self.dir("out"), "Netmail " + self.dir("netmail"),
            "PktPassword " + PKT_PW,
            "[FileEcho]", "OutTicPath " + self.dir("tic"), "BadTicPath " + self.dir("bad"),
            "AutoCreate " + self.dir("auto"), "Passthrough " + self.dir("pass"), "HatchPw " + HATCH_PW,
            "Robot AllFix", "Robot FileFix",
            "[Links]", *links,
            "[System]", "FileNameApi %d" % self.file_name_api,
        ]
        for script in ("AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr"):
            source = os.path.join(bin_dir, script)
            if os.path.exists(source):
                shutil.copy(source, self.home)
        with open(os.path.join(self.home, "arbolet.Cfg"), "wb") as f:
            f.write(crlf(lines).encode("cp866"))
        text = []
        for echo in echoes:
            directory = self.area_dir(echo["tag"])
            text += ["[FileArea]", "Name 'Area %s'" % echo["tag"], "DLPath %s/" % directory,
                     "FileList %s/files.bbs" % directory]
        for echo in echoes:
            text += ["[FileEcho]", "EchoTag '%s'" % echo["tag"], "Area 'Area %s'" % echo["tag"], "State Alive",
                     "Paranoia UseCRC"]
            if echo.get("uplinks"):
                text.append("Uplink " + " ".join(echo["uplinks"]))
            if echo.get("downlinks"):
                text.append("Downlink " + " ".join(echo["downlinks"]))
        with open(os.path.join(self.home, "FileArea.Ctl"), "wb") as f:
            f.write(crlf(text).encode("cp866"))

    def write_binkd_config(self, others, hook):
        with open(self.dir("binkd.cfg"), "w") as f:
            f.write(f"""domain fidonet {self.dir('out')} 2
address {self.address}@fidonet
sysname "soak {self.name}"
location "loopback"
sysop "soak"
nodeinfo 115200,TCP,BINKP
log {self.dir('binkd.log')}
loglevel 4
conlog 0
pid-file {self.dir('binkd.pid')}
bindaddr 127.0.0.1
iport {self.port}
inbound {self.dir('in')}
inbound-nonsecure {self.dir('in')}
temp-inbound {self.dir('tmp-in')}
kill-dup-partial-files
hold-skipped 5
timeout 20
connect-timeout 5
call-delay 1
rescan-delay 1
maxservers 8
maxclients 4
exec "{hook}" *.tic *.TIC
""")
            for other in others:
                f.write(f"node {other.address}@fidonet 127.0.0.1:{other.port} {pair_password(self, other)}\n")


def pair_password(a, b):
    return "pw" + "".join(sorted((a.name, b.name)))


class Soak:
    def __init__(self, args, peers):
        self.args = args
        self.peers = peers
        self.rng = random.Random(args.seed)
        self.killer_rng = random.Random(args.seed + 1)
        self.bin_dir = os.path.abspath(args.bin)
        self.program = os.path.realpath(os.path.join(self.bin_dir, "arbolet"))
        self.binkd_path = os.path.realpath(find_binkd(peers))
        self.root = args.root or tempfile.mkdtemp(prefix="soak25-")
        os.makedirs(self.root, exist_ok=True)
        self.mounts = []
        self.failures = []
        self.notes = []
        self.running = []  # [(Popen, node, words, started, done callback)]
        self.hatches = []  # dicts
        self.counter = 0
        self.kills = 0
        self.kills_by_words = {}
        self.full_rounds = 0
        self.filler = None
        self.afix_sent = []  # dicts: tag, op, sent, confirmed
        self.pending_afix = None
        self.timers = {}
        self.exit_codes = {}
        self.tmpfs_skipped = None
        self.listed = {}
        self.lock = threading.Lock()
        self.killer_armed = threading.Event()
        self.killer_stop = threading.Event()
        self.skipped_tosses = 0

    # -- output ---------------------------------------------------------------

    def say(self, text):
        print("[%s] %s" % (time.strftime("%H:%M:%S"), text), flush=True)

    def fail(self, text):
        self.failures.append(text)
        print("FAIL: " + text, flush=True)

    # -- setup ----------------------------------------------------------------

    def try_tmpfs(self, path, megabytes):
        os.makedirs(path, exist_ok=True)
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%dm,mode=0755" % megabytes, "soak25", path],
                                capture_output=True)
        if result.returncode != 0:
            self.tmpfs_skipped = (result.stderr or result.stdout).decode("utf-8", "replace").strip() or "refused"
            return False
        self.mounts.append(path)
        return True

    def setup(self):
        minutes = self.args.minutes
        self.up = Node("up", "2:5020/1", self.root, 2, 1)
        self.down = Node("down", "2:5020/2", self.root, 2, 1)
        self.far = Node("far", "2:5020/3", self.root, 0, 0)
        self.nodes = [self.up, self.down, self.far]
        if self.args.no_tmpfs:
            self.tmpfs_skipped = "--no-tmpfs"
        else:
            # The uplink keeps every file, the downlink about half of them.
            for node, megabytes in ((self.up, 160 + 28 * minutes), (self.down, 96 + 16 * minutes)):
                if self.tmpfs_skipped is None and self.try_tmpfs(node.root, megabytes):
                    node.tmpfs = True
        up_echoes, down_echoes, far_echoes = [], [], []
        for tag in ECHOES:
            downlinks = []
            if tag in DOWN_START:
                downlinks.append("2:5020/2")
            if tag in FAR_ECHOES:
                downlinks.append("2:5020/3")
            up_echoes.append({"tag": tag, "downlinks": downlinks})
            down_echoes.append({"tag": tag, "uplinks": ["2:5020/1"]})
            if tag in FAR_ECHOES:
                far_echoes.append({"tag": tag, "uplinks": ["2:5020/1"]})
        self.up.make(self.bin_dir, ["2:5020/2, '%s', Crash" % "downpw", "2:5020/3, '%s', Hold" % "farpw"], up_echoes)
        self.down.make(self.bin_dir, ["2:5020/1, 'downpw', Normal"], down_echoes)
        self.far.make(self.bin_dir, ["2:5020/1, 'farpw', Normal"], far_echoes)
        for node in self.nodes:
            hook = node.dir("tic-hook.sh")
            with open(hook, "w") as f:
                # The run's pid is left in pids/ while it runs, for the
                # harness to find (and kill) it.
                f.write("#!/bin/sh\n"
                        f"ARBOLET_HOME='{node.home}' LANG=C.UTF-8 LC_ALL=C.UTF-8 '{self.program}' TIC "
                        f">>'{node.dir('tic-hook.out')}' 2>&1 &\n"
                        "pid=$!\n"
                        f"touch '{node.dir('pids')}/'$pid\n"
                        "wait $pid\n"
                        "rc=$?\n"
                        f"rm -f '{node.dir('pids')}/'$pid\n"
                        f"echo $rc >>'{node.dir('tic-hook.rc')}'\n")
            os.chmod(hook, 0o755)
        self.up.write_binkd_config([self.down, self.far], self.up.dir("tic-hook.sh"))
        self.down.write_binkd_config([self.up], self.down.dir("tic-hook.sh"))
        self.far.write_binkd_config([self.up], self.far.dir("tic-hook.sh"))
        self.crashmail_prefs = self.up.dir("crashmail.prefs")
        for d in ("cm-tmp", "cm-create", "cm-bad", "cm-outb"):
            os.makedirs(self.up.dir(d), exist_ok=True)
        with open(self.crashmail_prefs, "w") as f:
            f.write(f"""SYSOP "Soak Sysop"
LOGFILE "{self.up.dir('crashmail.log')}"
LOGLEVEL 3
DUPEFILE "{self.up.dir('dupes')}" 200
DUPEMODE BAD
DEFAULTZONE 2
INBOUND "{self.up.dir('in')}"
OUTBOUND "{self.up.dir('cm-outb')}"
TEMPDIR "{self.up.dir('cm-tmp')}"
CREATEPKTDIR "{self.up.dir('cm-create')}"
PACKETDIR "{self.up.dir('pkt')}"
STATSFILE "{self.up.dir('crashmail.stats')}"
FORCEINTL
IMPORTEMPTYNETMAIL
AKA 2:5020/1
AKA 2:5020/1.5
NODE 2:5020/2 "" "{PKT_PW}"
NETMAIL "NETMAIL" 2:5020/1 MSG "{self.up.dir('netmail')}"
AREA "BAD" 2:5020/1 MSG "{self.up.dir('cm-bad')}"
""")
        os.makedirs(self.dir_src(), exist_ok=True)
        os.makedirs(self.down.dir("requests"), exist_ok=True)
        os.makedirs(os.path.join(self.root, "runs"), exist_ok=True)
        for node in self.nodes:
            self.start_binkd(node)
        self.say("root %s; ports up %d, down %d, far %d; tmpfs: %s" % (
            self.root, self.up.port, self.down.port, self.far.port,
            ", ".join(n.name for n in self.nodes if n.tmpfs) or "none (%s)" % self.tmpfs_skipped))

    def dir_src(self, *parts):
        return os.path.join(self.root, "src", *parts)

    # -- processes --------------------------------------------------------------

    def start_binkd(self, node):
        with open(node.dir("binkd.console"), "ab") as out:
            node.binkd = subprocess.Popen([self.binkd_path, node.dir("binkd.cfg")], stdout=out,
                                          stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                          start_new_session=True, cwd=node.root)

    def environment(self, node):
        env = dict(os.environ)
        env["ARBOLET_HOME"] = node.home
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        env.pop("TERM", None)
        return env

    def start(self, node, words, done=None, program=None):
        """Starts a run in the background; `done(code, stderr)` is called
        when it has ended."""
        self.counter += 1
        err_path = os.path.join(self.root, "runs", "%06d.err" % self.counter)
        err = open(err_path, "wb")
        command = [self.program, *words] if program is None else [*program]
        process = subprocess.Popen(command, cwd=node.home, env=self.environment(node), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=err)
        err.close()
        self.running.append((process, node, tuple(words if program is None else program), err_path, done))
        return process

    def reap(self):
        still = []
        for entry in self.running:
            process, node, words, err_path, done = entry
            code = process.poll()
            if code is None:
                still.append(entry)
                continue
            with open(err_path, "rb") as f:
                err = f.read().decode("utf-8", "replace")
            os.remove(err_path)
            key = (node.name, os.path.basename(words[0]) if words[0].startswith("/") or words[0] == "crashmail"
                   else words[0], code)
            self.exit_codes[key] = self.exit_codes.get(key, 0) + 1
            if done:
                done(code, err)
        self.running = still

    def wait_all(self, seconds=300):
        deadline = time.monotonic() + seconds
        while self.running and time.monotonic() < deadline:
            self.reap()
            time.sleep(0.05)
        self.reap()

    def our_arbolets(self):
        """{pid: node} of the arbolet processes of this soak, wherever they
        were started (the harness, a binkd hook)."""
        found = {}
        homes = {node.home: node for node in self.nodes}
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.path.realpath("/proc/%s/exe" % entry) != self.program:
                    continue
                with open("/proc/%s/environ" % entry, "rb") as f:
                    env = dict(item.split(b"=", 1) for item in f.read().split(b"\0") if b"=" in item)
                with open("/proc/%s/stat" % entry) as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            node = homes.get(env.get(b"ARBOLET_HOME", b"").decode("utf-8", "replace"))
            if node is not None and state != "Z":
                found[int(entry)] = node
        return found

    def running_arbolets(self):
        """{pid: node} of the runs going now that the harness started or a
        binkd hook left in its pids/ (quicker than a look through /proc)."""
        found = {}
        for process, node, words, _, _ in list(self.running):
            if not words[0].startswith("/") and words[0] != "crashmail":
                found[process.pid] = node
        for node in self.nodes:
            try:
                names = os.listdir(node.dir("pids"))
            except OSError:
                continue
            for name in names:
                if name.isdigit():
                    found[int(name)] = node
        alive = {}
        for pid, node in found.items():
            try:
                if os.path.realpath("/proc/%d/exe" % pid) != self.program:
                    continue
                with open("/proc/%d/stat" % pid) as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                        continue
            except OSError:
                continue
            alive[pid] = node
        return alive

    def process_words(self, pid):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                return [w.decode("utf-8", "replace") for w in f.read().split(b"\0")[1:] if w]
        except OSError:
            return []

    # -- the uplink hatches ---------------------------------------------------------

    def new_name(self, tag):
        self.counter += 1
        n = len(self.hatches) + 1
        # No archive's extension: the files are random bytes.
        ext = self.rng.choice([".bin", ".dat", ".txt", ".doc", ".дат", ".Тхт", ""])
        if tag in FAR_ECHOES:
            stem = self.rng.choice(["Ф", "f", "Ж", "s", "п", "Z"]) + "%05d" % n
            return stem + (ext[:4] if ext else "")
        words = ["Файл", "релиз", "отчёт", "nodelist", "Update", "fix", "Большой", "архив", "Ёлка", "data", "v2"]
        parts = [self.rng.choice(words) for _ in range(self.rng.randint(1, 4))]
        joiner = self.rng.choice([" ", " ", "_", "-", "."])
        return joiner.join(parts) + " %04d" % n + ext

    def new_description(self):
        if self.rng.random() < 0.05:
            return []
        words = ["Новая", "версия", "программы", "for", "DOS", "и", "OS/2", "\"в кавычках\"", "ёжик", "100%",
                 "'one'", "Свежий", "нодлист", "release", "fixes", "<tag>", "a&b", "Ё", "*.zip", "$x"]
        lines = []
        for i in range(self.rng.randint(1, 4)):
            line = " ".join(self.rng.choice(words) for _ in range(self.rng.randint(1, 8)))
            if i > 0 and self.rng.random() < 0.2:
                line = ">" + line
            lines.append(line)
        return lines

    def new_size(self):
        r = self.rng.random()
        if r < 0.05:
            return 0
        if r < 0.40:
            return self.rng.randint(1, 4096)
        if r < 0.80:
            return self.rng.randint(4097, 200000)
        if r < 0.95:
            return self.rng.randint(200001, 1 << 20)
        return self.rng.randint(1 << 20, 3 << 20)

    def inbound_tics(self, node):
        try:
            return {n for n in os.listdir(node.dir("in")) if n.lower().endswith(".tic")}
        except OSError:
            return set()

    def hatch(self):
        tag = self.rng.choice(ECHOES)
        name = self.new_name(tag)
        folder = self.dir_src("%05d" % (len(self.hatches) + 1))
        os.makedirs(folder)
        path = os.path.join(folder, name)
        with open(path, "wb") as f:
            f.write(os.urandom(self.new_size()))
        record = {"name": name, "tag": tag, "path": path, "crc": crc_of_file(path), "size": os.path.getsize(path),
                  "desc": self.new_description(), "start": time.time(), "tic": None, "gone": None, "code": None,
                  "err": ""}
        self.hatches.append(record)
        words = ["HATCH", path, tag] + ["-DESC=" + line for line in record["desc"]]
        if self.rng.random() < 0.3:
            words.append("TIC")
        before = self.inbound_tics(self.up)

        record["full"] = self.filler is not None and self.filler[0] is self.up

        def done(code, err):
            record["code"], record["err"] = code, err.strip()
            record["full"] = record["full"] or (self.filler is not None and self.filler[0] is self.up)
            record["end"] = time.time()
            # A TIC run may have taken the TIC already (in this run, or
            # in one that started the moment this one let the flag go).
            made = self.inbound_tics(self.up) - before
            if len(made) == 1:
                record["tic"] = made.pop()
            elif len(made) > 1:
                self.fail("hatch of %s made the TICs %s" % (name, sorted(made)))

        self.start(self.up, words, done)

    def watch_hatches(self):
        """When a hatched TIC leaves the uplink's inbound its echo's
        downlinks have been decided."""
        present = None
        now = time.time()
        for record in self.hatches:
            if record["gone"] is not None or record["code"] is None:
                continue
            if present is None:
                present = self.inbound_tics(self.up)
            if record["tic"] is None or record["tic"] not in present:
                record["gone"] = now

    # -- AFIX requests from the downlink --------------------------------------------

    def observed_downlinks(self):
        """{tag: downlink subscribed?} by the uplink's area control file."""
        try:
            echoes = read_echoes(os.path.join(self.up.home, "FileArea.Ctl"))
        except (OSError, ValueError, UnicodeDecodeError):
            return None
        return {tag: "2:5020/2" in [full_address(a) for a in echoes.get(tag, {}).get("downlinks", [])]
                for tag in ECHOES}

    def send_afix(self):
        state = self.subscribed
        tag = self.rng.choice(ECHOES)
        op = "-" if state[tag] else "+"
        lines = [op + tag]
        if self.rng.random() < 0.2:
            lines.append("%Query")
        staging = self.down.dir("requests")
        try:
            packet = crashwrite(staging, "Soak Sysop", "2:5020/2", "AllFix", "2:5020/1", "downpw", lines,
                                password=PKT_PW)
        except (RuntimeError, OSError) as e:
            self.notes.append("crashwrite failed: %s" % e)
            return
        self.counter += 1
        target = self.down.dir("out", "%08x.pkt" % (0x50000000 + self.counter))
        shutil.move(packet, target)
        if not self.queue_flow(self.down, "2:5020/1", "c", "^" + target):
            os.remove(target)
            return
        self.pending_afix = {"tag": tag, "op": op, "sent": time.time(), "confirmed": None}
        self.afix_sent.append(self.pending_afix)

    def queue_flow(self, node, address, flavour, line):
        """Appends a line to the flow file for `address` under binkd's busy
        flag of that link."""
        base = node.dir("out", net_node(address))
        for _ in range(200):
            try:
                fd = os.open(base + ".bsy", os.O_CREAT | os.O_EXCL | os.O_WRONLY)
            except FileExistsError:
                time.sleep(0.05)
                continue
            except OSError as e:
                self.notes.append("flow file of %s: %s" % (node.name, e))
                return False
            try:
                os.write(fd, b"%d\n" % os.getpid())
                with open(base + "." + flavour + "lo", "a") as f:
                    f.write(line + "\n")
                return True
            except OSError as e:
                self.notes.append("flow file of %s: %s" % (node.name, e))
                return False
            finally:
                os.close(fd)
                os.remove(base + ".bsy")
        self.notes.append("busy flag of %s's link never came free" % node.name)
        return False

    def watch_afix(self):
        observed = self.observed_downlinks()
        if observed is None:
            return
        pending = self.pending_afix
        if pending and observed[pending["tag"]] == (pending["op"] == "+"):
            pending["confirmed"] = time.time()
            self.subscribed = observed
            self.pending_afix = None
        elif pending is None and observed != self.subscribed:
            self.fail("the uplink's subscriptions changed with no request pending: %s -> %s"
                      % (self.subscribed, observed))
            self.subscribed = observed

    def touch_poll(self, node, other):
        """A poll: an empty crash flow file, which binkd calls for."""
        path = node.dir("out", net_node(other.address) + ".clo")
        try:
            with open(path, "a"):
                pass
        except OSError:
            pass

    # -- the timers ------------------------------------------------------------------

    def timer_runs(self, node, gen):
        if node is self.up:
            steps = [("crashmail", ["crashmail", "SETTINGS", self.crashmail_prefs, "TOSS"]), ("arbolet", ["AFIX", "TIC"])]
        else:
            steps = [("arbolet", ["TIC"])]
        if gen:
            steps.append(("arbolet", ["GEN"]))
        return steps

    def run_steps(self, node, steps, finished=None):
        if not steps:
            if finished:
                finished()
            return
        kind, words = steps[0]
        rest = steps[1:]
        if kind == "crashmail" and self.filler is not None and self.filler[0] is node:
            # crashmail stores an empty message and drops the packet when
            # its disk is full: that loss is the tosser's, not ours to test.
            self.skipped_tosses += 1
            self.run_steps(node, rest, finished)
            return
        self.start(node, words, lambda code, err: self.run_steps(node, rest, finished),
                   program=words if kind != "arbolet" else None)

    def tick_timers(self):
        now = time.monotonic()
        for node in self.nodes:
            timer = self.timers.setdefault(node.name, {"next": now + self.rng.uniform(1, 5), "active": False, "n": 0})
            if timer["active"] or now < timer["next"]:
                continue
            timer["active"] = True
            timer["n"] += 1
            gen = timer["n"] % 4 == 0

            def finished(timer=timer):
                timer["active"] = False
                timer["next"] = time.monotonic() + self.rng.uniform(3, 10)

            self.run_steps(node, self.timer_runs(node, gen), finished)

    # -- faults ----------------------------------------------------------------------

    def kill_arbolet(self):
        """Arms the killer: the next arbolet of ours that it sees running is
        killed a random moment later."""
        if self.killer_armed.is_set():
            return False
        self.killer_armed.set()
        return True

    def killer(self):
        """A thread: while armed, looks for a running arbolet of ours every
        few milliseconds and kills it with SIGKILL at a random moment of its
        run; then removes the busy flag of its node, as a reboot script
        does."""
        while not self.killer_stop.is_set():
            if not self.killer_armed.wait(0.2):
                continue
            found = self.running_arbolets()
            if not found:
                time.sleep(0.001)
                continue
            pid = self.killer_rng.choice(sorted(found))
            node = found[pid]
            words = self.process_words(pid)
            # Most runs last some milliseconds: a moment early in it, or later.
            time.sleep(self.killer_rng.uniform(0, 0.004) if self.killer_rng.random() < 0.5
                       else self.killer_rng.uniform(0.004, 0.08))
            if pid not in self.running_arbolets():
                continue  # it ended first: the next one
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                continue
            key = "%s %s" % (node.name, " ".join(w for w in words if w.isupper() and w.isalpha()))
            with self.lock:
                self.kills += 1
                self.kills_by_words[key] = self.kills_by_words.get(key, 0) + 1
            deadline = time.monotonic() + 10
            while pid in self.running_arbolets() and time.monotonic() < deadline:
                time.sleep(0.01)
            self.clear_busy_flag(node)
            self.killer_armed.clear()

    def clear_busy_flag(self, node):
        """As a reboot script does: the busy flag goes, once no run of the
        node is left."""
        deadline = time.monotonic() + 20
        while any(n is node for n in self.our_arbolets().values()) and time.monotonic() < deadline:
            time.sleep(0.05)
        flag = os.path.join(node.home, "Arbolet.Bsy")
        if os.path.exists(flag) and not any(n is node for n in self.our_arbolets().values()):
            os.remove(flag)

    def binkd_pids(self, node):
        pids = []
        if node.binkd is None:
            return pids
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                if os.getpgid(int(entry)) != node.binkd.pid:
                    continue
                if os.path.realpath("/proc/%s/exe" % entry) == self.binkd_path:
                    pids.append(int(entry))
            except OSError:
                continue
        return pids

    def kill_binkd(self, node):
        pids = self.binkd_pids(node)
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        node.binkd.wait()
        node.binkd = None
        node.binkd_kills += 1
        # What the dead binkd held: its busy flags of the links and its pid file.
        for name in os.listdir(node.dir("out")):
            if name.lower().endswith((".bsy", ".csy")):
                path = node.dir("out", name)
                try:
                    with open(path) as f:
                        holder = f.read().strip()
                except OSError:
                    continue
                if holder.isdigit() and int(holder) in pids:
                    os.remove(path)
        if os.path.exists(node.dir("binkd.pid")):
            os.remove(node.dir("binkd.pid"))

    def fill_disk(self, node):
        path = node.dir("filler")
        fd = os.open(path, os.O_CREAT | os.O_WRONLY | os.O_TRUNC)
        block = b"\0" * (1 << 20)
        try:
            while True:
                os.write(fd, block)
        except OSError as e:
            if e.errno != errno.ENOSPC:
                raise
        try:
            while True:
                os.write(fd, b"\0" * 4096)
        except OSError:
            pass
        os.close(fd)
        self.full_rounds += 1
        self.filler = (node, path, time.monotonic() + self.rng.uniform(2, 8), node.log_size())

    def empty_disk(self):
        node, path, _, start = self.filler
        os.remove(path)
        node.full_ranges.append((start, node.log_size()))
        self.filler = None

    def tick_faults(self, now):
        if self.filler and now >= self.filler[2]:
            self.empty_disk()
        if now < self.next_fault:
            return
        choice = self.rng.random()
        if choice < 0.7:
            if not self.kill_arbolet():
                return  # the last kill is still waiting for a run
        elif choice < 0.85:
            node = self.rng.choice(self.nodes)
            if node.binkd is not None:
                self.kill_binkd(node)
                self.restart_binkd_at[node.name] = now + self.rng.uniform(1, 6)
        elif self.filler is None:
            candidates = [n for n in self.nodes if n.tmpfs]
            if candidates:
                self.fill_disk(self.rng.choice(candidates))
        self.next_fault = now + self.rng.uniform(1, 6)

    def tick_binkd_restarts(self, now):
        for node in self.nodes:
            at = self.restart_binkd_at.get(node.name)
            if node.binkd is None and at is not None and now >= at:
                self.start_binkd(node)
                del self.restart_binkd_at[node.name]
            elif node.binkd is not None and node.binkd.poll() is not None:
                self.fail("binkd of %s ended by itself (%s)" % (node.name, node.binkd.returncode))
                node.binkd = None
                self.restart_binkd_at[node.name] = now + 1

    # -- description lists never lose an entry ----------------------------------------

    def sample_lists(self):
        for node in self.nodes:
            for tag in ECHOES:
                path = os.path.join(node.area_dir(tag), "files.bbs")
                try:
                    with open(path, "rb") as f:
                        names = {n for n, _ in parse_list(f.read(), node.formatting)}
                except FileNotFoundError:
                    names = set()
                except (OSError, ValueError, UnicodeDecodeError) as e:
                    self.fail("%s %s: files.bbs cannot be read: %s" % (node.name, tag, e))
                    continue
                seen = self.listed.setdefault((node.name, tag), set())
                lost = seen - names
                if lost:
                    self.fail("%s %s: files.bbs lost the entries %s" % (node.name, tag, sorted(lost)[:5]))
                seen |= names

    # -- the soak loop ---------------------------------------------------------------------

    def soak(self):
        self.subscribed = {tag: tag in DOWN_START for tag in ECHOES}
        deadline = time.monotonic() + self.args.minutes * 60
        self.next_fault = time.monotonic() + self.rng.uniform(3, 8)
        self.restart_binkd_at = {}
        thread = threading.Thread(target=self.killer, daemon=True)
        thread.start()
        next_hatch = time.monotonic() + 1
        next_afix = time.monotonic() + 5
        next_poll = {"far": time.monotonic() + 3, "down": time.monotonic() + 7}
        next_report = time.monotonic() + 60
        next_sample = time.monotonic() + 5
        while time.monotonic() < deadline:
            now = time.monotonic()
            self.reap()
            self.watch_hatches()
            self.watch_afix()
            self.tick_binkd_restarts(now)
            if now >= next_hatch and not any(w[0] == "HATCH" for _, n, w, _, _ in self.running if n is self.up):
                self.hatch()
                next_hatch = now + self.rng.uniform(0.5, 4)
            if now >= next_afix and self.pending_afix is None:
                self.send_afix()
                next_afix = now + self.rng.uniform(5, 25)
            for name, at in next_poll.items():
                if now >= at:
                    node = self.far if name == "far" else self.down
                    self.touch_poll(node, self.up)
                    next_poll[name] = now + self.rng.uniform(3, 12)
            self.tick_timers()
            self.tick_faults(now)
            if now >= next_sample:
                self.sample_lists()
                next_sample = now + 5
            if now >= next_report:
                self.say("hatched %d, kills %d, binkd kills %d, disk-full rounds %d, AFIX requests %d"
                         % (len(self.hatches), self.kills, sum(n.binkd_kills for n in self.nodes), self.full_rounds,
                            len(self.afix_sent)))
                next_report = now + 60
            time.sleep(0.1)
        self.killer_stop.set()
        thread.join()

    # -- the end: let everything through, stop, one clean round -------------------------

    def settle(self):
        if self.filler:
            self.empty_disk()
        self.wait_all()
        for node in self.nodes:
            self.clear_busy_flag(node)
            if node.binkd is None:
                self.start_binkd(node)
        self.restart_binkd_at = {}
        deadline = time.monotonic() + 300
        quiet = 0
        while time.monotonic() < deadline and quiet < 3:
            for node in (self.down, self.far):
                self.touch_poll(node, self.up)
            time.sleep(3)
            self.wait_hooks()
            for node in self.nodes:
                self.run_steps(node, self.timer_runs(node, False))
            self.wait_all()
            self.reap()
            self.watch_hatches()
            self.watch_afix()
            quiet = quiet + 1 if self.is_quiet() else 0
        if quiet < 3:
            self.fail("the nodes never came to rest: %s" % self.unrest())

    def wait_hooks(self):
        deadline = time.monotonic() + 120
        while self.our_arbolets() and time.monotonic() < deadline:
            time.sleep(0.1)

    def unrest(self):
        """What still waits to be done: TICs and packets in an inbound, mail
        in an outbound, TICs not yet sent, a request not yet carried out."""
        what = []
        for node in self.nodes:
            for name in os.listdir(node.dir("in")):
                if name.lower().endswith((".tic", ".pkt")):
                    what.append("%s/in/%s" % (node.name, name))
            for name in os.listdir(node.dir("out")):
                path = node.dir("out", name)
                if (os.path.isfile(path) and os.path.getsize(path) > 0
                        and not name.lower().endswith((".bsy", ".csy", ".try", ".hld", ".pkt"))):
                    what.append("%s/out/%s" % (node.name, name))
            for name in os.listdir(node.dir("tic")):
                what.append("%s/tic/%s" % (node.name, name))
        if self.pending_afix:
            what.append("AFIX %(op)s%(tag)s unconfirmed" % self.pending_afix)
        return what

    def is_quiet(self):
        return not self.unrest()

    def stop_binkds(self):
        for node in self.nodes:
            if node.binkd is None:
                continue
            try:
                os.killpg(node.binkd.pid, signal.SIGTERM)
                node.binkd.wait(timeout=15)
            except subprocess.TimeoutExpired:
                for pid in self.binkd_pids(node):
                    os.kill(pid, signal.SIGKILL)
                node.binkd.wait()
            except ProcessLookupError:
                node.binkd.wait()
            node.binkd = None

    def clean_round(self):
        """Every node once more, with nothing running beside it: every run
        ends with 0 and logs no warning or error."""
        self.wait_hooks()
        for node in self.nodes:
            start = node.log_size()
            steps = self.timer_runs(node, True)
            for kind, words in steps:
                if kind == "arbolet":
                    result = subprocess.run([self.program, *words], cwd=node.home, env=self.environment(node),
                                            stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
                else:
                    result = subprocess.run(words, capture_output=True, timeout=600)
                if result.returncode != 0:
                    self.fail("clean round: %s %s ends with %d: %s" % (
                        node.name, " ".join(words[-2:]), result.returncode,
                        result.stderr.decode("utf-8", "replace").strip()))
            with open(node.log_path(), "rb") as f:
                f.seek(start)
                lines = f.read().decode("cp866").replace("\r\n", "\n").split("\n")
            for line in lines:
                if line.startswith(("!", "? ")):
                    self.fail("clean round: %s logs %r" % (node.name, line))

    # -- the checks ----------------------------------------------------------------------

    def read_area(self, node, tag):
        """(entries of files.bbs, {upper-case name: [disk names]})."""
        directory = node.area_dir(tag)
        entries = []
        list_path = os.path.join(directory, "files.bbs")
        if os.path.exists(list_path):
            with open(list_path, "rb") as f:
                entries = parse_list(f.read(), node.formatting)
        files = {}
        for name in os.listdir(directory):
            if name.lower() == "files.bbs" or re.search(r"\.ba\d$", name.lower()):
                continue
            files.setdefault(name.upper(), []).append(name)
        return entries, files

    def subscribed_between(self, tag, start, end):
        """True or False when the downlink's subscription to `tag` was that
        the whole time from `start` to `end`; None when it may have changed."""
        state = tag in DOWN_START
        for request in self.afix_sent:
            if request["tag"] != tag:
                continue
            confirmed = request["confirmed"] if request["confirmed"] is not None else float("inf")
            new = request["op"] == "+"
            if confirmed <= start:
                state = new
            elif request["sent"] <= end:
                return None
        return state

    def check(self):
        self.sample_lists()
        areas = {(node.name, tag): self.read_area(node, tag) for node in self.nodes for tag in ECHOES
                 if os.path.isdir(node.area_dir(tag))}
        expected_names = {key: set() for key in areas}
        self.tossed = {"down": 0, "far": 0}
        self.missing_reasons = {}
        hatched = 0
        for record in self.hatches:
            name, tag = record["name"], record["tag"]
            upper = name.upper()
            entries, files = areas[("up", tag)]
            in_up = upper in files
            if record["code"] != 0 and not in_up:
                if record["code"] == -signal.SIGKILL:
                    reason = "killed"
                elif record["code"] == 2 and "Arbolet.Bsy" in record["err"]:
                    reason = "busy"
                elif record["code"] == 2 and record["full"]:
                    reason = "disk full"
                else:
                    reason = "failed"
                    self.fail("hatch of %s ends with %s: %s" % (name, record["code"], record["err"]))
                self.missing_reasons[reason] = self.missing_reasons.get(reason, 0) + 1
                continue
            hatched += 1
            self.check_copy(self.up, tag, record, entries, files)
            expected_names[("up", tag)].add(upper)
            end = record["gone"] if record["gone"] is not None else time.time()
            for node in (self.down, self.far):
                if node is self.far:
                    wanted = tag in FAR_ECHOES
                else:
                    wanted = self.subscribed_between(tag, record["start"], end)
                entries, files = areas[(node.name, tag)] if (node.name, tag) in areas else ([], {})
                present = upper in files or any(n == upper for n, _ in entries)
                if wanted is False:
                    if present:
                        self.fail("%s got %s of %s, to which it was not subscribed" % (node.name, name, tag))
                    else:
                        self.missing_reasons["not subscribed"] = self.missing_reasons.get("not subscribed", 0) + 1
                    continue
                if wanted is None and not present:
                    self.missing_reasons["subscription changing"] = \
                        self.missing_reasons.get("subscription changing", 0) + 1
                    continue
                expected_names[(node.name, tag)].add(upper)
                if self.check_copy(node, tag, record, entries, files):
                    self.tossed[node.name] += 1
        self.hatched = hatched
        for key, (entries, files) in areas.items():
            extra = sorted(set(files) - expected_names[key])
            if extra:
                self.fail("%s %s holds files that were never hatched into it: %s" % (key[0], key[1], extra[:10]))
            unlisted = sorted({n for n, _ in entries} - expected_names[key])
            if unlisted:
                self.fail("%s %s lists files that were never hatched into it: %s" % (key[0], key[1], unlisted[:10]))
        for node in self.nodes:
            for directory in ("in", "tic", "bad", "pass"):
                left = os.listdir(node.dir(directory))
                if left:
                    self.fail("%s/%s is not empty: %s" % (node.name, directory, sorted(left)[:10]))
        self.check_loads()
        self.check_afix()
        self.check_logs()

    def check_copy(self, node, tag, record, entries, files):
        name, upper = record["name"], record["name"].upper()
        names = files.get(upper, [])
        listed = [lines for n, lines in entries if n == upper]
        where = "%s %s %s" % (node.name, tag, name)
        ok = True
        if len(names) != 1:
            self.fail("%s: %d copies in the area" % (where, len(names)))
            ok = False
        elif crc_of_file(os.path.join(node.area_dir(tag), names[0])) != record["crc"]:
            self.fail("%s: the copy differs (CRC)" % where)
            ok = False
        if len(listed) != 1:
            self.fail("%s: listed %d times in files.bbs" % (where, len(listed)))
            ok = False
        elif listed[0] != (record["desc"] or [DEFAULT_DESCRIPTION]):
            self.fail("%s: description %r, hatched with %r" % (where, listed[0], record["desc"]))
            ok = False
        return ok

    def check_loads(self):
        """The configuration and the area control file of every node load
        without a word of complaint: a GEN run, which reads both, logs no
        warning, error or quoted line."""
        for node in self.nodes:
            start = node.log_size()
            result = subprocess.run([self.program, "GEN"], cwd=node.home, env=self.environment(node),
                                    stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
            if result.returncode != 0:
                self.fail("%s: a last GEN run ends with %d" % (node.name, result.returncode))
            with open(node.log_path(), "rb") as f:
                f.seek(start)
                text = f.read().decode("cp866")
            bad = [line for line in text.replace("\r\n", "\n").split("\n") if line.startswith(("!", "?", ">"))]
            if bad:
                self.fail("%s: loading the configuration logs %s" % (node.name, bad[:5]))
            try:
                read_echoes(os.path.join(node.home, "FileArea.Ctl"))
            except (ValueError, UnicodeDecodeError) as e:
                self.fail("%s: FileArea.Ctl is torn: %s" % (node.name, e))

    def check_afix(self):
        """Every request reached the robot and was answered."""
        netmail = self.up.dir("netmail")
        requests, replies = [], {}
        for n in msg_numbers(netmail):
            with open(os.path.join(netmail, "%d.msg" % n), "rb") as f:
                data = f.read()
            if len(data) < 190:
                self.fail("netmail/%d.msg is torn (%d bytes)" % (n, len(data)))
                continue
            message = parse_msg(data)
            if message["to"] == b"AllFix":
                requests.append(message)
            elif b"REPLY" in message["kludges"]:
                replies.setdefault(message["kludges"][b"REPLY"], 0)
                replies[message["kludges"][b"REPLY"]] += 1
        self.afix_requests = len(self.afix_sent)
        self.afix_answered = 0
        for message in requests:
            msgid = message["kludges"].get(b"MSGID")
            if not message["attr"] & 0x04:
                self.fail("an AFIX request is not marked received: %s" % message["body"][:2])
            if replies.get(msgid, 0) < 1:
                self.fail("the AFIX request %s has no reply" % message["body"][:2])
            else:
                self.afix_answered += 1
        if len(requests) < len(self.afix_sent):
            self.fail("%d AFIX requests sent, %d arrived" % (len(self.afix_sent), len(requests)))
        unconfirmed = [r for r in self.afix_sent if r["confirmed"] is None]
        if unconfirmed:
            self.fail("AFIX requests never carried out: %s" % ["%(op)s%(tag)s" % r for r in unconfirmed])

    def check_logs(self):
        """Errors are expected only from a run that was going while its
        disk was full; every other error is a fault."""
        self.warnings = {}
        for node in self.nodes:
            with open(node.log_path(), "rb") as f:
                data = f.read()
            runs, offset, start = [], 0, 0
            for raw in data.split(b"\r\n"):
                line = raw.decode("cp866", "replace")
                if line.startswith("\u2591") and offset > start:  # the date line that opens a run
                    runs.append((start, offset))
                    start = offset
                offset += len(raw) + 2
            runs.append((start, offset))
            offset = 0
            run = iter(runs)
            current = next(run)
            for raw in data.split(b"\r\n"):
                line = raw.decode("cp866", "replace")
                while offset >= current[1]:
                    current = next(run)
                offset += len(raw) + 2
                if line.startswith("!"):
                    if any(a < current[1] and current[0] < b for a, b in node.full_ranges):
                        continue
                    self.fail("%s logs an unexpected error: %r" % (node.name, line))
                elif line.startswith("? "):
                    key = "%s: %s" % (node.name, re.sub(r"[0-9A-F]{8}|\d+|/\S+", "#", line[2:])[:80])
                    self.warnings[key] = self.warnings.get(key, 0) + 1

    # -- counts ---------------------------------------------------------------------------

    def count_log(self, node, pattern):
        with open(node.log_path(), "rb") as f:
            text = f.read().decode("cp866", "replace")
        return len(re.findall(pattern, text))

    def report(self):
        forwarded = self.count_log(self.up, r"\n  Постановка в очередь \(")
        print("")
        print("soak figures (%s minutes, seed %s):" % (self.args.minutes, self.args.seed))
        print("  files hatched       %d (of %d tries; not hatched: %s)" % (
            self.hatched, len(self.hatches), self.missing_reasons_text(("killed", "busy", "disk full", "failed"))))
        print("  bytes hatched       %d" % sum(r["size"] for r in self.hatches if r["code"] == 0))
        print("  tossed              down %d, far %d" % (self.tossed["down"], self.tossed["far"]))
        print("  forwarded           %d (queued by the uplink)" % forwarded)
        print("  not sent, by reason %s" % self.missing_reasons_text(("not subscribed", "subscription changing")))
        print("  kills of arbolet    %d (%s)" % (self.kills, ", ".join(
            "%s: %d" % item for item in sorted(self.kills_by_words.items()))))
        print("  kills of binkd      %d (%s)" % (sum(n.binkd_kills for n in self.nodes), ", ".join(
            "%s: %d" % (n.name, n.binkd_kills) for n in self.nodes)))
        if self.tmpfs_skipped:
            print("  disk-full rounds    skipped: no tmpfs could be mounted (%s)" % self.tmpfs_skipped)
        else:
            print("  disk-full rounds    %d (%s)" % (self.full_rounds, ", ".join(
                "%s: %d" % (n.name, len(n.full_ranges)) for n in self.nodes if n.tmpfs)))
        print("  AFIX requests       %d sent, %d answered" % (self.afix_requests, self.afix_answered))
        print("  crashmail TOSS      %d skipped while the uplink's disk was full" % self.skipped_tosses)
        print("  runs by exit code   %s" % ", ".join(
            "%s %s %s: %d" % (k[0], k[1], k[2], v) for k, v in sorted(self.exit_codes.items(), key=str)))
        hooks = []
        for node in self.nodes:
            try:
                with open(node.dir("tic-hook.rc")) as f:
                    codes = f.read().split()
            except OSError:
                codes = []
            hooks.append("%s %s" % (node.name, ", ".join(
                "%s: %d" % (c, codes.count(c)) for c in sorted(set(codes))) or "none"))
        print("  binkd's TIC hooks   %s (exit codes; 2 is a run that found the busy flag taken)" % "; ".join(hooks))
        if self.warnings:
            print("  warnings logged:")
            for key, count in sorted(self.warnings.items()):
                print("    %5d  %s" % (count, key))
        for note in self.notes[:20]:
            print("  note: " + note)

    def missing_reasons_text(self, keys):
        return ", ".join("%s %d" % (k, self.missing_reasons.get(k, 0)) for k in keys)

    def keep_evidence(self):
        """The nodes on tmpfs go with it: their small files are copied out."""
        for node in self.nodes:
            if not node.tmpfs:
                continue
            target = os.path.join(self.root, "kept-" + node.name)
            for folder, _, names in os.walk(node.root):
                for name in names:
                    path = os.path.join(folder, name)
                    try:
                        small = os.path.getsize(path) < 4 << 20 and name != "filler"
                    except OSError:
                        continue
                    if small and not (folder.startswith(node.dir("areas")) and not name.lower().startswith("files.")):
                        rel = os.path.relpath(path, node.root)
                        os.makedirs(os.path.dirname(os.path.join(target, rel)), exist_ok=True)
                        shutil.copy2(path, os.path.join(target, rel))

    def cleanup(self):
        for process, _, _, _, _ in self.running:
            if process.poll() is None:
                process.kill()
                process.wait()
        for node in getattr(self, "nodes", []):
            if node.binkd is not None and node.binkd.poll() is None:
                try:
                    os.killpg(node.binkd.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                node.binkd.wait()
        if self.mounts and (self.failures or self.args.keep):
            self.keep_evidence()
        for path in reversed(self.mounts):
            subprocess.run(["umount", "-l", path], capture_output=True)
        if not self.args.keep and not self.failures:
            shutil.rmtree(self.root, ignore_errors=True)
        else:
            print("kept: %s (the nodes on tmpfs as kept-<node>, without their area files)" % self.root)


def main():
    parser = argparse.ArgumentParser(description="soak test of the file-echo path")
    parser.add_argument("--minutes", type=float, required=True)
    parser.add_argument("--bin", default=os.environ.get("ARBOLET_SOAK_BIN") or os.path.join(HERE, "..", "..", "build", "bin"))
    parser.add_argument("--root")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    parser.add_argument("--keep", action="store_true")
    parser.add_argument("--no-tmpfs", action="store_true")
    args = parser.parse_args()
    peers = Peers()
    find_binkd(peers)
    if peers.skip("the soak (three nodes with their mailers and the tosser)", "binkd", "crashmail", "crashwrite"):
        return peers.verdict(0)
    if not os.access(os.path.join(args.bin, "arbolet"), os.X_OK):
        print("FAIL: no program in %s (build it first, or name the build with --bin)" % args.bin)
        return 1
    soak = Soak(args, peers)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    try:
        soak.setup()
        soak.soak()
        soak.say("time is up; letting the mail through")
        soak.settle()
        soak.stop_binkds()
        soak.say("clean round")
        soak.clean_round()
        soak.check()
        soak.report()
    finally:
        soak.cleanup()
    if soak.failures:
        print("%d check(s) failed" % len(soak.failures))
        return 1
    print("nothing lost")
    return 0


if __name__ == "__main__":
    sys.exit(main())
