"""A temporary program directory for black-box runs of the built arbolet.

The directory holds a copy of the built resource file (and, on request, the
default scripts); tests write the configuration and area files they need,
run the program with ARBOLET_HOME pointing there, and read back its files.
Texts of the program are CP866; run() decodes its console output from the
locale's character set (UTF-8 here).
"""

import os
import shutil
import subprocess
import sys
import tempfile

BIN_DIR = os.environ.get("ARBOLET_BIN_DIR", "")
RESOURCES = os.path.join(BIN_DIR, "arbolet.Res")


def test_tool(name):
    """A helper program built for the tests (ftn_tool, outbound_tool): it is
    in tests/ beside the build's program directory."""
    return os.path.join(os.path.dirname(BIN_DIR.rstrip("/")), "tests", name)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


class ArboletHome:
    def __init__(self, resources=True):
        self.path = tempfile.mkdtemp(prefix="arbolet-e2e-")
        if resources:
            shutil.copy(RESOURCES, self.path)

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *args):
        self.close()

    def file(self, *parts):
        return os.path.join(self.path, *parts)

    def write(self, name, text, encoding="cp866"):
        path = self.file(name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = text.encode(encoding) if isinstance(text, str) else text
        with open(path, "wb") as f:
            f.write(data)
        return path

    def read_bytes(self, name):
        with open(self.file(name), "rb") as f:
            return f.read()

    def read(self, name):
        return self.read_bytes(name).decode("cp866")

    def exists(self, name):
        return os.path.exists(self.file(name))

    def log_lines(self):
        return self.read("arbolet.Log").replace("\r\n", "\n").split("\n")

    def environment(self):
        env = dict(os.environ)
        env["ARBOLET_HOME"] = self.path
        env["LANG"] = env["LC_ALL"] = "C.UTF-8"
        env.pop("TERM", None)
        return env

    def command(self, *words, prefix=()):
        return [*prefix, os.path.join(BIN_DIR, "arbolet"), *words]

    def start(self, *words, prefix=(), preexec_fn=None):
        """Starts arbolet without waiting for it; its output is captured."""
        return subprocess.Popen(
            self.command(*words, prefix=prefix), cwd=self.path, env=self.environment(),
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            preexec_fn=preexec_fn)

    def run(self, *words, timeout=120, prefix=(), preexec_fn=None):
        """Runs arbolet to its end. `prefix` goes before the program (strace,
        say); `preexec_fn` runs in the child before it starts (limits)."""
        result = subprocess.run(
            self.command(*words, prefix=prefix),
            cwd=self.path, env=self.environment(), stdin=subprocess.DEVNULL,
            capture_output=True, timeout=timeout, preexec_fn=preexec_fn)
        result.out = result.stdout.decode("utf-8")
        result.err = result.stderr.decode("utf-8")
        return result
