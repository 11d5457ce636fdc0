"""The installed examples, each used the way its comments tell a sysop to
use it, on a node of its own (ARBOLET_HOME and the program's path put in
for the ones the examples name):

  - the systemd units pass systemd-analyze verify (with their manual pages
    found), and each service's command, run with its environment, ends with
    a status the unit counts as success;
  - each crontab job runs in sh with the crontab's environment and prints
    nothing, so cron mails nothing for a good run;
  - the binkd hook, included into a real binkd's configuration, runs
    arbolet TIC once after a session that brought two .tic files, and not
    before the session's files are all in;
  - logrotate moves the log away with the example's settings, and the next
    run starts a new log while the rotated one keeps the old lines.
"""

import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from binkd_peer import Binkds, find_binkd, free_port, port_open, show_consoles, wait_for, write_side_config
from checks import Checks
from peers import Peers

BUILD_DIR = os.environ["ARBOLET_BUILD_DIR"]
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
CONFIGURED_BINDIR = os.environ["ARBOLET_CONFIGURED_BINDIR"]
NODE_HOME = "/var/spool/ftn/arbolet"  # the program directory the examples name
OUR_NODE = "2:5020/1"
LINK = "2:5020/2"


class Installed:
    """The tree cmake --install made, and a node for the examples."""

    def __init__(self, work):
        self.prefix = os.path.join(work, "prefix")
        result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", self.prefix],
                                capture_output=True, text=True, timeout=300)
        if result.returncode != 0:
            raise SystemExit("cmake --install failed:\n" + result.stdout + result.stderr)
        self.arbolet = os.path.join(self.prefix, "bin", "arbolet")
        self.examples = os.path.join(self.prefix, "share", "doc", "arbolet", "examples")
        self.node = os.path.join(work, "node")
        os.mkdir(self.node)
        result = self.run_arbolet("INIT")
        if result.returncode != 0:
            raise SystemExit("arbolet INIT failed: %s" % result.stderr)

    def environment(self):
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8", ARBOLET_HOME=self.node)
        env.pop("TERM", None)
        return env

    def run_arbolet(self, *words):
        return subprocess.run([self.arbolet, *words], env=self.environment(), cwd=self.node,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=120)

    def example(self, name, home=None):
        """The example's text with the node's program directory and the
        installed program put in."""
        with open(os.path.join(self.examples, name)) as f:
            text = f.read()
        return (text.replace(NODE_HOME, home or self.node)
                .replace(CONFIGURED_BINDIR + "/arbolet", self.arbolet))

    def runs_logged(self):
        log = os.path.join(self.node, "arbolet.Log")
        if not os.path.exists(log):
            return 0
        with open(log, "rb") as f:
            return f.read().count(b" started\r\n")


def check_systemd(checks, peers, installed, work):
    if peers.skip("systemd-analyze verify of the units", "systemd-analyze"):
        return
    units = os.path.join(work, "units")
    os.mkdir(units)
    names = ["arbolet-tic.service", "arbolet-tic.timer", "arbolet-gen.service", "arbolet-gen.timer"]
    for name in names:
        with open(os.path.join(units, name), "w") as f:
            f.write(installed.example(name))
    env = dict(os.environ, MANPATH=os.path.join(installed.prefix, "share", "man"))
    result = subprocess.run(["systemd-analyze", "verify", *[os.path.join(units, n) for n in names]],
                            env=env, capture_output=True, text=True, timeout=120)
    checks(result.returncode == 0 and result.stderr.strip() == "",
           "systemd-analyze verify: exit %d\n%s" % (result.returncode, result.stderr))
    for name in ("arbolet-tic.service", "arbolet-gen.service"):
        text = installed.example(name)
        setting = lambda key: re.findall(r"^%s=(.*)$" % key, text, re.M)  # noqa: E731
        success = {0}
        for statuses in setting("SuccessExitStatus"):
            success |= {int(status) for status in statuses.split()}
        env = installed.environment()
        for assignment in setting("Environment"):
            key, value = assignment.split("=", 1)
            env[key] = value
        # systemd starts it in /; a directory of its own here shows that the
        # run leaves where it was started alone.
        started_in = tempfile.mkdtemp(dir=work)
        result = subprocess.run(setting("ExecStart")[0].split(), env=env, cwd=started_in,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        checks(result.returncode in success, "%s's command ended with %d (success: %s): %s"
               % (name, result.returncode, sorted(success), result.stderr.decode("utf-8", "replace")))
        checks(os.listdir(started_in) == [], "%s's command wrote %s where it was started"
               % (name, os.listdir(started_in)))


CRON_FIELD = r"(\*|\d+(-\d+)?)(/\d+)?(,(\*|\d+(-\d+)?)(/\d+)?)*"


def check_crontab(checks, installed):
    jobs = 0
    env = installed.environment()
    for line in installed.example("arbolet.crontab").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        assignment = re.match(r"^([A-Z_]+)=(.*)$", line)
        if assignment:
            env[assignment.group(1)] = assignment.group(2)
            continue
        fields = line.split(None, 5)
        checks(len(fields) == 6 and all(re.fullmatch(CRON_FIELD, f) for f in fields[:5]),
               "not a crontab job: %r" % line)
        before = installed.runs_logged()
        result = subprocess.run(["sh", "-c", fields[5]], env=env, cwd=installed.node,
                                stdin=subprocess.DEVNULL, capture_output=True, timeout=120)
        checks(result.returncode == 0, "the job %r ended with %d: %s"
               % (fields[5], result.returncode, result.stderr.decode("utf-8", "replace")))
        checks(result.stdout == b"" and result.stderr == b"",
               "the job %r printed something, which cron would mail: %r" % (fields[5], result.stdout + result.stderr))
        checks(installed.runs_logged() == before + 1, "the job %r did not run arbolet" % fields[5])
        jobs += 1
    checks(jobs == 2, "the crontab has %d jobs, not 2" % jobs)


def check_binkd_hook(checks, peers, installed, work):
    binkd = find_binkd(peers)
    if peers.skip("the binkd hook after a real session", "binkd"):
        return
    root = os.path.join(work, "binkd")
    os.mkdir(root)
    our_port, link_port = free_port(), free_port()
    ours = write_side_config(root, "ours", OUR_NODE, LINK, our_port, link_port)
    link = write_side_config(root, "link", LINK, OUR_NODE, link_port, our_port)
    hook = os.path.join(root, "arbolet-binkd.inc")
    with open(hook, "w") as f:
        f.write(installed.example("arbolet-binkd.inc"))
    with open(ours, "a") as f:
        f.write("include %s\n" % hook)
    # The link sends two files, each with its .tic, in one session.
    outbound = os.path.join(root, "link", "outb")
    lines = []
    for name in ("first", "second"):
        data = os.path.join(outbound, name + ".zip")
        tic = os.path.join(outbound, name + ".tic")
        with open(data, "wb") as f:
            f.write(os.urandom(3000))
        with open(tic, "w") as f:
            f.write("Area TESTECHO\r\nFile %s.zip\r\nFrom %s\r\nTo %s\r\nPw secret\r\n" % (name, LINK, OUR_NODE))
        lines += [data, "^" + tic]
    with open(os.path.join(outbound, "139c0001.flo"), "w") as f:
        f.write("".join(line + "\r\n" for line in lines))

    before = installed.runs_logged()
    binkds = Binkds(binkd)
    try:
        binkds.start(os.path.join(root, "ours.console"), "-s", ours)
        checks(wait_for(lambda: port_open(our_port), 20), "our binkd listens")
        caller = binkds.start(os.path.join(root, "link.console"), "-p", "-P", OUR_NODE, link)
        caller.wait(timeout=120)
        inbound = os.path.join(root, "ours", "inb")
        checks(sorted(os.listdir(inbound)) == ["first.tic", "first.zip", "second.tic", "second.zip"],
               "our binkd received %s" % sorted(os.listdir(inbound)))
        ran = wait_for(lambda: installed.runs_logged() > before, 30)
        checks(ran, "binkd did not run arbolet after the session")
        # Whatever binkd does after the session has had its time.
        time.sleep(2)
        checks(installed.runs_logged() == before + 1,
               "binkd ran arbolet %d times for one session" % (installed.runs_logged() - before))
    finally:
        binkds.stop_all()
    if checks.failures:
        show_consoles(root)


def check_logrotate(checks, peers, installed, work):
    if peers.skip("logrotate with the example's settings", "logrotate"):
        return
    if not os.path.exists(os.path.join(installed.node, "arbolet.Log")):
        installed.run_arbolet("-NOSCAN")
    with open(os.path.join(installed.node, "arbolet.Log"), "rb") as f:
        old = f.read()
    user = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
    group = subprocess.run(["id", "-gn"], capture_output=True, text=True).stdout.strip()
    config = os.path.join(work, "logrotate.conf")
    with open(config, "w") as f:
        f.write(installed.example("arbolet.logrotate").replace("su ftn ftn", "su %s %s" % (user, group)))
    os.chmod(config, 0o644)
    result = subprocess.run(["logrotate", "--force", "--state", os.path.join(work, "logrotate.state"), config],
                            capture_output=True, text=True, timeout=60)
    checks(result.returncode == 0 and result.stderr == "",
           "logrotate: exit %d\n%s" % (result.returncode, result.stderr))
    rotated = os.path.join(installed.node, "arbolet.Log.1")
    checks(os.path.exists(rotated), "logrotate left no arbolet.Log.1: %s" % os.listdir(installed.node))
    checks(not os.path.exists(os.path.join(installed.node, "arbolet.Log")),
           "logrotate made a new log itself (nocreate)")
    result = installed.run_arbolet("-NOSCAN")
    checks(result.returncode == 0, "the run after the rotation ended with %d" % result.returncode)
    with open(os.path.join(installed.node, "arbolet.Log"), "rb") as f:
        new = f.read()
    checks(new.count(b" started\r\n") == 1, "the next run did not start a log of its own")
    if os.path.exists(rotated):
        with open(rotated, "rb") as f:
            checks(f.read() == old, "the rotated log lost or gained lines")


def main():
    peers = Peers()
    checks = Checks()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
    work = tempfile.mkdtemp(prefix="arbolet-examples-")
    try:
        installed = Installed(work)
        check_systemd(checks, peers, installed, work)
        check_crontab(checks, installed)
        check_binkd_hook(checks, peers, installed, work)
        check_logrotate(checks, peers, installed, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return peers.verdict(len(checks.failures))


if __name__ == "__main__":
    sys.exit(main())
