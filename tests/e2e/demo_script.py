"""README's first command, on the program already built: the demo node is
made, GEN runs on it, and every part of the show is printed, to the end.
The node holds an arj made by arj and mp3s made by lame; without them the
demo cannot run and is skipped."""

import os
import subprocess
import sys
import tempfile

from arbolet_home import BIN_DIR, check
from peers import Peers

SOURCE_DIR = os.environ.get("ARBOLET_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))


def test_demo_runs_to_its_end():
    with tempfile.TemporaryDirectory(prefix="arbolet-demo-") as home:
        env = dict(os.environ, DEMO_BIN=BIN_DIR, DEMO_HOME=home)
        r = subprocess.run(["bash", os.path.join(SOURCE_DIR, "scripts", "demo.sh")], env=env,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        out = r.stdout.decode("utf-8", "replace")
        check(r.returncode == 0, "demo exit code %d: %s" % (r.returncode, r.stderr.decode("utf-8", "replace")[-2000:]))
        for part in ("== arbolet GEN in", "AllFiles.Txt", "NewFiles.Txt", "www/index.html", "/files/soft/files.bbs",
                     "/files/music/files.bbs", "/files/texts/files.bbs", "arbolet.Log", "== demo finished"):
            check(part in out, "the demo shows %r:\n%s" % (part, out[-3000:]))
        check("(not written)" not in out, "every list was written:\n%s" % out)
        check(" Arbolet finished at " in out, "the log is shown to its closing line")
        with open(os.path.join(home, "www", "index.html"), "rb") as f:
            page = f.read()
        check(page.startswith(b"<!DOCTYPE html>\r\n") and b"</html>\r\n<!--\r\n" in page,
              "the demo writes the web page, its trailer in a comment after it")


if __name__ == "__main__":
    peers = Peers()
    if not peers.skip("the demo", "arj", "lame"):
        test_demo_runs_to_its_end()
    # A failed check has ended the run already.
    sys.exit(peers.verdict(0))
