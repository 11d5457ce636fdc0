"""The peer tools of the black-box tests (archivers, tossers, mailers, the
encoder and the tracer), and what a test run tells CTest when one is missing.

A test asks here for each peer a step needs. A missing peer skips only the
steps that need it; the others still run and are checked. The script's exit
code is then CTest's verdict:

  0        every step ran and every check passed
  SKIPPED  every check that ran passed, but some steps could not run (the
           SKIP_RETURN_CODE of every e2e test, so CTest shows a skip)
  1        a check failed, or a peer was missing under CI

Under CI (CI=true in the environment) every peer is installed, so a missing
one is a fault of the machine and fails the run instead of skipping.
"""

import os
import shutil

SKIPPED = 77


def under_ci(environment=None):
    environment = os.environ if environment is None else environment
    return environment.get("CI", "").strip().lower() == "true"


class Peers:
    """The peers one test run looked for, and the steps it skipped for want
    of them."""

    def __init__(self, environment=None):
        self.environment = os.environ if environment is None else environment
        self.paths = {}
        self.skipped = []  # (step, [missing tools])

    def find(self, tool, *elsewhere):
        """The tool's path on PATH, else the first of `elsewhere` that is an
        executable; None when it is missing."""
        if tool not in self.paths:
            self.paths[tool] = shutil.which(tool, path=self.environment.get("PATH")) or next(
                (p for p in elsewhere if os.access(p, os.X_OK)), None)
        return self.paths[tool]

    def missing(self, *tools):
        return [tool for tool in tools if self.find(tool) is None]

    def skip(self, step, *tools):
        """True when `step` cannot run because one of `tools` is missing; the
        step is then recorded and reported as skipped."""
        missing = self.missing(*tools)
        if missing:
            self.lacking(step, missing)
        return bool(missing)

    def lacking(self, step, missing):
        """Records `step` as skipped for want of `missing`, the tools (or other
        things a step needs from the machine, such as the build's default
        scripts) that are not there."""
        self.skipped.append((step, list(missing)))
        print("SKIPPED: %s (%s not installed)" % (step, ", ".join(missing)))

    def verdict(self, failures):
        """The exit code of a run with `failures` failed checks, with a line
        that says it."""
        if failures:
            print("%d check(s) failed" % failures)
            return 1
        if not self.skipped:
            print("all checks passed")
            return 0
        tools = sorted({tool for _, missing in self.skipped for tool in missing})
        print("every check that ran passed; %d step(s) skipped for want of %s"
              % (len(self.skipped), ", ".join(tools)))
        if under_ci(self.environment):
            print("FAIL: under CI every peer is installed, but not here: %s" % ", ".join(tools))
            return 1
        return SKIPPED
