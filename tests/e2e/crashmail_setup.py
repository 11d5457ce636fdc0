"""A crashmail configuration in a temporary directory, for the tests that
let a real tosser take the packets the program writes, and the logs a failed
test shows."""

import os


def write_crashmail_prefs(root, folders, lines):
    """Creates the tosser's working directories and the named `folders`
    under `root`, and a prefs file of the common settings (node 2:5020/1)
    followed by `lines`, which may name the folders as {name}. Returns the
    prefs file's path and every directory by name."""
    dirs = {name: os.path.join(root, name) for name in ("inb", "outb", "tmp", "pkt", "create", *folders)}
    for path in dirs.values():
        os.makedirs(path)
    prefs = f"""SYSOP "Test Sysop"
LOGFILE "{root}/crashmail.log"
LOGLEVEL 6
DUPEFILE "{root}/dupes" 200
DUPEMODE BAD
DEFAULTZONE 2
INBOUND "{dirs['inb']}"
OUTBOUND "{dirs['outb']}"
TEMPDIR "{dirs['tmp']}"
CREATEPKTDIR "{dirs['create']}"
PACKETDIR "{dirs['pkt']}"
STATSFILE "{root}/stats"
FORCEINTL
MSG_HIGHWATER
AKA 2:5020/1
""" + "".join(line.format(**dirs) + "\n" for line in lines)
    path = os.path.join(root, "crashmail.prefs")
    with open(path, "w") as f:
        f.write(prefs)
    return path, dirs


def print_crashmail_log(root, tail=None):
    """The tosser's log under `root` (its last `tail` characters), if it
    wrote one: what a failed test shows of crashmail's side."""
    path = os.path.join(root, "crashmail.log")
    if os.path.exists(path):
        with open(path, encoding="latin-1") as f:
            text = f.read()
        print(text[-tail:] if tail else text)


def print_logs(home, root):
    """The program's log and the tosser's, for a failed test."""
    print("\n".join(home.log_lines()))
    print_crashmail_log(root)
