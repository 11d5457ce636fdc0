"""What the end-to-end scripts of the interactive mode share: the checks
they count (`check`), menu texts without their hot-letter marks
(`plain`), the way past the About window, and the run of a script's steps
with its verdict (`run_steps`)."""

import sys

from checks import Checks
from peers import Peers

check = Checks()


def plain(text):
    return text.replace("~", "")


def past_about(screen):
    if not check(screen.wait_for("Arbolet 2.20/[Linux]") is not None, "the About window", screen.text()):
        return False
    screen.keys("Space")
    return check(screen.wait_for(lambda s: "Arbolet 2.20/[Linux]" not in s, 5) is not None,
                 "a key closes the About window", screen.text())


def run_steps(steps, peers=None, what="every step (each runs arbolet in tmux)"):
    """Runs the steps named on the command line, all of them by default, and
    exits with the verdict; without tmux `what` is skipped. `steps` maps a
    name to its function."""
    peers = peers or Peers()
    if peers.skip(what, "tmux"):
        sys.exit(peers.verdict(0))
    for name in sys.argv[1:] or steps:
        steps[name]()
    sys.exit(peers.verdict(len(check.failures)))
