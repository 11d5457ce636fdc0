"""Runs that fail or overlap: a log that stops taking lines, writes that fail
with a full disk, many copies started at once around a stale busy flag. Each
must end in order: the reason on standard error, the busy flag removed, exit
code 2, and never two runs holding the flag at once. The full disk and the
slowed removal of the concurrent runs need strace; without it those steps
are skipped and the rest still run."""

import os
import resource
import signal
import sys
import time

from arbolet_home import ArboletHome, check
from gen_support import GenHome, make_file
from peers import Peers

CONFIG = "[Files.Bbs]\r\nSorted Yes\r\n[FileList]\r\nScanNewFiles No\r\n"
STARTED = "\x04 Arbolet 2.20 [Linux] started"
FINISHED = " Arbolet finished at "
SIGABRT_CODES = (-signal.SIGABRT, 128 + signal.SIGABRT)
# The leak checker of a sanitizer build cannot work under ptrace.
UNDER_STRACE = ("env", "ASAN_OPTIONS=detect_leaks=0", "strace", "-f", "-qq", "-o", os.devnull)


def file_size_limit(limit):
    """A child that may not grow any file beyond `limit` bytes; the write
    fails (EFBIG) instead of killing it."""
    def apply():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
    return apply


def opening_block_size():
    """How many bytes the log's opening block takes (and so where the first
    line after it starts)."""
    with ArboletHome() as probe:
        probe.write("arbolet.Cfg", CONFIG)
        probe.run("-NOSCAN")
        lines = probe.read_bytes("arbolet.Log").split(b"\r\n")
        return sum(len(line) + 2 for line in lines[:4])


def check_ended_in_order(home, r, what):
    check(r.returncode not in SIGABRT_CODES, "%s: no abort, got %d: %r" % (what, r.returncode, r.err))
    check(r.returncode == 2, "%s: exit 2, got %d: %r" % (what, r.returncode, r.err))
    check(r.err.strip() != "", "%s: the reason on standard error" % what)
    check("terminate called" not in r.err, "%s: no escaped exception: %r" % (what, r.err))
    check(not home.exists("Arbolet.Bsy"), "%s: busy flag removed" % what)


def test_log_that_stops_taking_lines():
    block = opening_block_size()
    # The log is full before the run: it cannot even be opened.
    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        home.write("arbolet.Log", b"x" * 1000)
        r = home.run("-NOSCAN", preexec_fn=file_size_limit(1000))
        check_ended_in_order(home, r, "full log")
        check("arbolet.Log" in r.err, "the log named: %r" % r.err)
    # The log takes the opening block and then stops: the line that fails
    # is inside the run, and so is every report of it and the closing line.
    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        r = home.run("-NOSCAN", preexec_fn=file_size_limit(block + 8))
        check_ended_in_order(home, r, "log full in the middle of the run")
        check(home.read_bytes("arbolet.Log").count(b"started") == 1, "the opening block was written")


def test_writes_that_fail_with_a_full_disk(peers):
    if peers.skip("writes that fail with a full disk", "strace"):
        return
    with GenHome() as home:
        area = home.file("area")
        home.add_area("AREA", [area], os.path.join(area, "files.bbs"))
        make_file(os.path.join(area, "new.txt"), b"hello")
        home.write_config()
        home.write_area_control_file()
        before = home.read_bytes("FileArea.Ctl")
        # Every whole-file replacement syncs its new file first: a full disk
        # shows there.
        r = ArboletHome.run(home, "GEN", prefix=UNDER_STRACE + (
                                                 "-e", "trace=fsync,fdatasync",
                                                 "-e", "inject=fsync,fdatasync:error=ENOSPC"))
        check_ended_in_order(home, r, "full disk")
        check(home.read_bytes("FileArea.Ctl") == before, "the area control file kept as it was")


def flag_holders(log_bytes):
    """Checks that the log's runs never overlap; returns how many ran."""
    depth = 0
    runs = 0
    for line in log_bytes.decode("cp866").split("\r\n"):
        if line == STARTED:
            check(depth == 0, "two runs held the busy flag at once")
            depth += 1
            runs += 1
        elif line.startswith(FINISHED):
            check(depth == 1, "a run finished that had not started")
            depth -= 1
    check(depth == 0, "a run never finished")
    return runs


def run_many(home, count, prefix=()):
    processes = [home.start("-NOSCAN", prefix=prefix) for _ in range(count)]
    results = []
    for p in processes:
        out, err = p.communicate(timeout=600)
        results.append((p.returncode, err.decode("utf-8", "replace")))
    return results


def stale_flag(home):
    flag = home.write("Arbolet.Bsy", "")
    t = time.time() - 31 * 60
    os.utime(flag, (t, t))


def check_every_run_accounted(home, results, count):
    runs = flag_holders(home.read_bytes("arbolet.Log"))
    skipped = [err for code, err in results if code == 2]
    check(all(code in (0, 2) for code, _ in results), "exit codes: %r" % results)
    check(all("запуск пропущен" in err for err in skipped), "a skipped run says so: %r" % skipped)
    check(runs + len(skipped) == count, "%d runs logged and %d skipped of %d" % (runs, len(skipped), count))
    check(not home.exists("Arbolet.Bsy"), "no flag left behind")
    check(sorted(n for n in os.listdir(home.path) if n.startswith("Arbolet")) == [], "no flag left behind in any form")


def test_concurrent_runs_around_a_stale_flag(peers):
    slow = ()
    if not peers.skip("concurrent runs with removal slowed down (they run at full speed)", "strace"):
        # Removing and renaming slowed down: the window in which a run could
        # take away the flag another has just created is wide open.
        slow = UNDER_STRACE + ("-e", "trace=unlink,unlinkat,rename,renameat,renameat2",
                "-e", "inject=unlink,unlinkat,rename,renameat,renameat2:delay_enter=200000")
    for count in (2, 30):
        with ArboletHome() as home:
            home.write("arbolet.Cfg", CONFIG)
            stale_flag(home)
            results = run_many(home, count, prefix=slow)
            check_every_run_accounted(home, results, count)


def test_many_runs_at_once_none_skips_itself():
    for _ in range(3):
        with ArboletHome() as home:
            home.write("arbolet.Cfg", CONFIG)
            results = run_many(home, 30)
            check_every_run_accounted(home, results, 30)
            silent = [err for code, err in results if code == 0 and err]
            check(not silent, "a run that ran says nothing on stderr: %r" % silent)


if __name__ == "__main__":
    peers = Peers()
    test_log_that_stops_taking_lines()
    test_writes_that_fail_with_a_full_disk(peers)
    test_concurrent_runs_around_a_stale_flag(peers)
    test_many_runs_at_once_none_skips_itself()
    # A failed check has ended the run already.
    sys.exit(peers.verdict(0))
