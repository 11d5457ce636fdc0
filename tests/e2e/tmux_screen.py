"""arbolet on a real terminal: a tmux server of its own, one window of a
chosen size, keys sent as a person presses them, and the screen read back
with capture-pane.

The program runs in the locale given: UTF-8, or KOI8-R through luit, which
turns the program's KOI8-R bytes into the UTF-8 that tmux keeps (tmux
itself takes no other character set), so the captured screen shows what a
KOI8-R terminal would show.
"""

import os
import shlex
import subprocess
import tempfile
import time

BIN_DIR = os.environ.get("ARBOLET_BIN_DIR", "")


def koi8_locale():
    """A directory for LOCPATH with ru_RU.KOI8-R made by localedef, or None."""
    directory = tempfile.mkdtemp(prefix="arbolet-koi8-")
    result = subprocess.run(["localedef", "-f", "KOI8-R", "-i", "ru_RU", os.path.join(directory, "ru_RU.KOI8-R")],
                            capture_output=True)
    if not os.path.exists(os.path.join(directory, "ru_RU.KOI8-R", "LC_CTYPE")):
        return None
    return directory


class Screen:
    """One arbolet run in a tmux window of `width` by `height`."""

    def __init__(self, home, words=(), width=80, height=25, charset="UTF-8", koi8_path=None,
                 luit=None, extra_env=None, terminal="tmux-256color"):
        self.home = home
        self.socket = "arbolet-e2e-%d-%d" % (os.getpid(), id(self))
        self.config = os.path.join(home, "tmux.conf")
        with open(self.config, "w") as f:
            f.write("set -g default-terminal %s\nset -g escape-time 0\nset -g status off\n" % terminal)
        env = {"ARBOLET_HOME": home, "HOME": home}
        env.update(extra_env or {})
        program = [os.path.join(BIN_DIR, "arbolet"), *words]
        if charset == "UTF-8":
            env["LANG"] = env["LC_ALL"] = "C.UTF-8"
            inner = ["env"] + ["%s=%s" % kv for kv in env.items()] + program
        else:
            env["LOCPATH"] = koi8_path
            env["LANG"] = env["LC_ALL"] = "ru_RU.KOI8-R"
            inner = [luit, "-encoding", "KOI8-R", "--", "env"] + ["%s=%s" % kv for kv in env.items()] + program
        # The shell stays after the program to show what it wrote last and
        # its exit code.
        command = "%s; echo EXIT=$?; sleep 600" % " ".join(shlex.quote(w) for w in inner)
        self.tmux("new-session", "-d", "-s", "main", "-x", str(width), "-y", str(height), command)

    def tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", self.config, *args], capture_output=True,
                                env={**os.environ, "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"})
        if check and result.returncode != 0:
            raise RuntimeError("tmux %s: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
        return result.stdout.decode("utf-8", errors="replace")

    def text(self):
        return self.tmux("capture-pane", "-p", "-t", "main")

    def rows(self):
        return self.text().split("\n")

    def wait_for(self, what, timeout=20.0):
        """Waits until `what` (a text, or a function of the screen's text)
        holds; returns the screen's text, or None on time-out."""
        test = what if callable(what) else (lambda screen: what in screen)
        deadline = time.time() + timeout
        while True:
            screen = self.text()
            if test(screen):
                return screen
            if time.time() > deadline:
                return None
            time.sleep(0.1)

    def settle(self, pause=0.4):
        """Waits until the screen stops changing for a moment; returns it."""
        last = self.text()
        deadline = time.time() + 10
        while time.time() < deadline:
            time.sleep(pause)
            now = self.text()
            if now == last:
                return now
            last = now
        return last

    def keys(self, *keys, pause=0.15):
        """Each key on its own, as a person presses them (an Esc followed at
        once by another key would read as Alt with it)."""
        for key in keys:
            self.tmux("send-keys", "-t", "main", key)
            time.sleep(pause)

    def type(self, text):
        self.tmux("send-keys", "-t", "main", "-l", text)
        time.sleep(0.15)

    def resize(self, width, height):
        self.tmux("resize-window", "-t", "main", "-x", str(width), "-y", str(height))

    def exit_code(self, timeout=30.0):
        screen = self.wait_for("EXIT=", timeout)
        if screen is None:
            return None
        for line in screen.split("\n"):
            if line.startswith("EXIT="):
                return int(line[5:])
        return None

    def close(self):
        self.tmux("kill-server", check=False)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.close()
