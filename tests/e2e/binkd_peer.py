"""binkd, a real mailer, as a peer of the black-box tests: where it is
installed, ports on the loopback, the configuration of one side of a session
between two nodes, and the binkd processes a test starts.

Every binkd runs in the foreground in a process group of its own, so that it
and whatever it forked can be ended together, however the test ends.
"""

import os
import signal
import socket
import subprocess
import time


def find_binkd(peers):
    """binkd's path, or None; it lives in sbin, which a user's PATH may lack."""
    return peers.find("binkd", "/usr/sbin/binkd", "/usr/local/sbin/binkd")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_open(port):
    with socket.socket() as s:
        s.settimeout(0.2)
        return s.connect_ex(("127.0.0.1", port)) == 0


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def write_binkd_config(path, sysname, me, other, outbound, inbound, log, own_port, other_port, node_options=""):
    """A binkd configuration for the node `me`, listening on `own_port`, whose
    one link `other` listens on `other_port`; `node_options` go before the
    link's address on its node line."""
    with open(path, "w") as f:
        f.write(f"""domain fidonet {outbound} 2
address {me}@fidonet
sysname "{sysname}"
location "test"
sysop "test"
nodeinfo 115200,TCP,BINKP
log {log}
loglevel 7
conlog 4
bindaddr 127.0.0.1
iport {own_port}
oport {other_port}
inbound {inbound}
inbound-nonsecure {inbound}
timeout 30
connect-timeout 10
call-delay 1
rescan-delay 1
node {other}@fidonet {node_options}127.0.0.1:{other_port} secret
""")
    return path


def write_side_config(root, side, me, other, own_port, other_port, node_options=""):
    """The configuration of one side of a session, root/<side>.cfg, whose
    outbound, inbound and log are in root/<side>; returns its path."""
    home = os.path.join(root, side)
    for sub in ("outb", "inb"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    return write_binkd_config(os.path.join(root, side + ".cfg"), side, me, other, f"{home}/outb", f"{home}/inb",
                              f"{home}/binkd.log", own_port, other_port, node_options)


def stop(process):
    """Ends a binkd we started, and the processes it forked, by its group.
    The group is signalled only while its leader is not yet reaped, so its id
    cannot have gone to anyone else."""
    if process.poll() is not None:
        return
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    except ProcessLookupError:
        process.wait()


def finish(process, check):
    """Waits for a polling binkd to end its session and quit."""
    try:
        process.wait(timeout=120)
    except subprocess.TimeoutExpired:
        check(False, "our binkd finishes its poll")
    stop(process)


def show_consoles(root, names=("ours.console", "link.console")):
    """The ends of the binkd consoles under `root`, for a failed test."""
    for name in names:
        path = os.path.join(root, name)
        if os.path.exists(path):
            print(f"--- {name} (tail)")
            with open(path, "rb") as f:
                print(f.read()[-4000:].decode("utf-8", "replace"))


class Binkds:
    """The binkd processes one test started, each stopped at the end."""

    def __init__(self, binkd):
        self.binkd = binkd
        self.started = []

    def start(self, console, *args):
        """binkd in the foreground, its console output in the file `console`."""
        with open(console, "ab") as output:
            process = subprocess.Popen([self.binkd, *args], stdout=output, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL, start_new_session=True)
        self.started.append(process)
        return process

    def poll(self, console, link, config, check):
        """Our binkd calls `link` once; returns when it has quit."""
        finish(self.start(console, "-p", "-P", link, config), check)

    def stop_all(self):
        for process in self.started:
            stop(process)
