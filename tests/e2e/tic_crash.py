#!/usr/bin/env python3
"""`arbolet TIC` killed with SIGKILL at random moments.

An inbound of 200 TICs from the uplink (files for an area, some with
FullName, Replaces or Magic, and files of a passthrough echo) is tossed by
runs that are killed after a random delay, again and again until a run
gets to its end; then one more run goes to completion. Trials go on until
50 kills have left work undone. After the last run of a trial:

- every file is in its area (under its FullName) or in the passthrough
  directory, with its bytes, and nowhere else (not in the inbound, not
  under its short name as well);
- every area file is described in files.bbs by its TIC's description, once;
- every file is queued for each downlink, once, followed by a TIC that
  exists, names the file and is addressed to that downlink;
- no TIC is left, none was rejected, no TIC for a link lies about
  unqueued, the journal is gone;
- replaced files are gone, the magic list names the magic files.

A killed run leaves its busy flag behind; it is removed before the next run.
"""
import os
import random
import re
import signal
import sys
import time

from tic_support import Checks, TicNode, crc_of

check = Checks()
KILLS = 50
MAX_TRIALS = 200
TICS = 200
DOWNLINKS = {"2:5020/3": "139c0003.flo", "2:5020/5": "139c0005.flo"}


class Trial:
    def __init__(self, rng):
        self.rng = rng
        self.node = TicNode(
            areas=[("Soft", "files/soft")],
            echoes=[{"tag": "SOFT", "area": "Soft", "uplinks": ["2"], "downlinks": ["2", "3", "4", "5"]},
                    {"tag": "PASS", "uplinks": ["2"], "downlinks": ["3", "5"]}])
        self.expected = []  # (place relative to the node, bytes, description or None)
        self.replaced = []
        self.magic = {}
        old_list = ""
        for i in range(20):
            self.node.write(f"files/soft/old{i:02}.zip", b"old")
            old_list += f"OLD{i:02}.ZIP Old file {i}\r\n"
        self.node.write("files/soft/files.bbs", old_list)
        start = time.time() - 1000
        for i in range(TICS):
            data = os.urandom(rng.randrange(100, 20000))
            more = []
            passthrough = i % 10 == 9
            name = f"f{i:03}.zip"
            final = name
            if not passthrough and i % 7 == 0:
                final = f"Long file name {i}.zip"
                more.append("FullName " + final)
            if not passthrough and i % 11 == 0 and len(self.replaced) < 20:
                victim = f"old{len(self.replaced):02}.zip"
                self.replaced.append(victim)
                more.append("Replaces " + victim)
            if not passthrough and i % 13 == 0:
                self.magic[f"MAGIC{i}"] = final
                more.append(f"Magic MAGIC{i}")
            description = f"File number {i}"
            more.append("LDesc " + description)
            self.node.arrive(name, data)
            tic = f"{i:04x}abcd.tic"
            self.node.tic(tic, "PASS" if passthrough else "SOFT", name, crc=crc_of(data), more=more)
            os.utime(self.node.file("in", tic), (start + i, start + i))
            place = ("pass/" + name) if passthrough else ("files/soft/" + final)
            self.expected.append((place, data, None if passthrough else description))

    def clear_busy_flag(self):
        flag = self.node.file("Arbolet.Bsy")
        if os.path.exists(flag):
            os.remove(flag)

    def start(self):
        self.clear_busy_flag()
        return self.node.start("TIC")

    def check_final(self, trial):
        node = self.node
        what = f"trial {trial}: "
        check([n for n in node.names("in") if not n.endswith(".pkt")] == [],
              what + f"the inbound is empty: {node.names('in')[:10]}")
        check(node.names("bad") == [], what + f"nothing rejected: {node.names('bad')[:5]}")
        check(not node.exists("arbolet.Jnl"), what + "the journal is gone")
        listing = node.read("files/soft/files.bbs")
        for place, data, description in self.expected:
            check(node.exists(place) and node.read_bytes(place) == data, what + f"{place} is in place, whole")
            if description is None:
                continue
            upper = os.path.basename(place).upper()
            entry = ('"' + upper + '"' if " " in upper else upper) + " A file from 2:5020/2\r\n>" + description + "\r\n"
            check(listing.count(entry) == 1, what + f"{place} is described once")
        short_names = {f"f{i:03}.zip" for i in range(TICS) if i % 7 == 0 and i % 10 != 9}
        check(not short_names & set(node.names("files/soft")), what + "no file under its short name as well")
        for victim in self.replaced:
            check(not node.exists("files/soft/" + victim), what + f"{victim} was replaced")
            check(victim.upper() not in listing, what + f"{victim} is not listed")
        kept = [f"old{i:02}.zip" for i in range(len(self.replaced), 20)]
        check(all(node.exists("files/soft/" + k) for k in kept), what + "the old files nobody replaced stay")
        magic = node.read("freq.als") if node.exists("freq.als") else ""
        for name, final in self.magic.items():
            check(f"\r\n@{name} {node.file('files', 'soft', final)}\r\n" in magic, what + f"magic {name}")
        queued_tics = set()
        for link, flow in DOWNLINKS.items():
            lines = node.flow_lines(flow)
            files = lines[0::2]
            tics = lines[1::2]
            for place, _, _ in self.expected:
                check(files.count(node.file(place)) == 1, what + f"{place} queued once for {link}")
            for file, tic in zip(files, tics):
                path = tic[1:]
                queued_tics.add(path)
                if not check(tic.startswith("^") and os.path.exists(path), what + f"the TIC of {file} exists"):
                    continue
                text = open(path, "rb").read().decode("cp866")
                check(f"\r\nFile {os.path.basename(file)}\r\n" in text and f"\r\nTo {link}\r\n" in text,
                      what + f"{path} names {file} for {link}")
        # A run killed while it took an orphaned flag aside leaves the aside
        # name (no mailer reads it); hidden names are killed writes.
        outbound = [n for n in node.names("out") if not n.startswith(".") and not n.endswith(".aside")]
        check(outbound == sorted(DOWNLINKS.values()), what + f"outbound: {outbound}")
        # Hidden temporary files of killed writes are no TICs: no program
        # reads them.
        unqueued = [n for n in node.names("tic") if not n.startswith(".") and node.file("tic", n) not in queued_tics]
        check(unqueued == [], what + f"no TIC for a link lies about unqueued: {unqueued[:5]}")
        errors = [line for line in node.log_lines() if line.startswith("!")]
        check(errors == [], what + f"no error logged: {errors[:5]}")


def main():
    seed = int(os.environ.get("TIC_CRASH_SEED", time.time()))
    print("seed", seed)
    rng = random.Random(seed)
    kills = trials = 0
    left = []  # TICs left in the inbound after each kill
    leftovers = 0
    started = time.time()
    # A whole run on a node of its own tells how long a run lasts.
    probe = Trial(rng)
    t0 = time.time()
    result = probe.node.run("TIC")
    estimate = time.time() - t0
    check(result.returncode == 0, f"the probe run ends normally: {result.returncode}")
    probe.check_final("probe")
    probe.node.close()
    print("a whole run takes %.2f s" % estimate)
    while kills < KILLS and trials < MAX_TRIALS and not check.failures:
        trials += 1
        t = Trial(rng)
        try:
            # Runs are killed at random moments until one gets to its end;
            # a kill counts when it left work undone.
            while kills < KILLS:
                process = t.start()
                delay = rng.uniform(0, estimate)
                t0 = time.time()
                while time.time() - t0 < delay and process.poll() is None:
                    time.sleep(0.001)
                if process.poll() is None:
                    process.send_signal(signal.SIGKILL)
                process.communicate()
                remaining = len([n for n in t.node.names("in") if n.endswith(".tic")])
                if process.returncode != -signal.SIGKILL:
                    check(process.returncode == 0, f"a run that ends by itself ends normally: {process.returncode}")
                    # The machine got faster (a probe under load): kill sooner.
                    estimate = min(estimate, max(0.05, time.time() - t0))
                    break
                if remaining == 0:
                    break
                kills += 1
                left.append(remaining)
            t.clear_busy_flag()
            result = t.node.run("TIC")
            check(result.returncode == 0, f"trial {trials}: the last run ends normally: {result.returncode} {result.err}")
            t.check_final(trials)
            leftovers += len([n for d in ("tic", "out", "files/soft", "pass", "in") for n in t.node.names(d)
                              if n.startswith(".") or n.endswith(".aside")])
        finally:
            if check.failures:
                print("program directory kept in", t.node.path)
            else:
                t.node.close()
    print("%d kills in %d trials, %.1f s; TICs left after each kill: %s" % (kills, trials, time.time() - started, left))
    print("%d hidden temporary files and flags taken aside left by killed runs" % leftovers)
    check(kills >= KILLS, f"{kills} runs killed with work undone")
    return check.finish("tic_crash")


if __name__ == "__main__":
    sys.exit(main())
