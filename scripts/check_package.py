#!/usr/bin/env python3
"""Checks the Debian package that scripts/package.sh built.

Usage: check_package.py PACKAGE.deb

  - the file name is arbolet_<version>_<architecture>.deb;
  - dpkg-deb -c lists exactly the installed files (programs, resource file,
    default scripts, manual pages, examples, copyright and changelog), owned
    by root with the modes Debian wants;
  - every library the programs need is named in Depends, and the archivers
    of the default configuration in Recommends;
  - lintian reports no error (its figures are printed);
  - man renders every manual page of the package without a warning;
  - the packaged (stripped) programs start.

Exit code 0 when every check passed, 1 when one failed, 77 when a tool the
checks need is missing (under CI, CI=true, that fails too).
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from peers import Peers  # noqa: E402

PROGRAMS = ["usr/bin/arbolet", "usr/bin/melodex"]
MANUAL_PAGES = ["usr/share/man/man1/arbolet.1.gz", "usr/share/man/man1/melodex.1.gz",
                "usr/share/man/man5/arbolet.cfg.5.gz"]
DATA = ["usr/share/arbolet/" + name
        for name in ("arbolet.Res", "AllFiles.Scr", "AllFiles.Html.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr")]
EXAMPLES = ["usr/share/doc/arbolet/examples/" + name
            for name in ("arbolet-tic.service", "arbolet-tic.timer", "arbolet-gen.service",
                         "arbolet-gen.timer", "arbolet.crontab", "arbolet-binkd.inc", "arbolet.logrotate")]
DOCUMENTS = ["usr/share/doc/arbolet/copyright", "usr/share/doc/arbolet/changelog.gz",
             "usr/share/lintian/overrides/arbolet"]
EXPECTED = PROGRAMS + MANUAL_PAGES + DATA + EXAMPLES + DOCUMENTS
# Installed once the interactive mode's help file is built.
OPTIONAL = ["usr/share/arbolet/arbolet.hlp"]
RECOMMENDED = ["unzip", "arj", "jlha-utils", "unar"]


class Checks:
    def __init__(self):
        self.failures = 0

    def check(self, condition, message):
        if not condition:
            self.failures += 1
            print("FAIL: " + message)
        return condition


def run(command, **options):
    return subprocess.run(command, capture_output=True, text=True, **options)


def listing(deb):
    """(mode, owner, path) of every entry of the package's data."""
    entries = []
    for line in run(["dpkg-deb", "-c", deb], check=True).stdout.splitlines():
        fields = line.split(None, 5)
        path = fields[5].split(" -> ")[0]
        entries.append((fields[0], fields[1], os.path.normpath(path).lstrip("./")))
    return entries


def check_listing(checks, deb):
    entries = listing(deb)
    files = {path: (mode, owner) for mode, owner, path in entries if not mode.startswith("d")}
    for path in EXPECTED:
        checks.check(path in files, "dpkg-deb -c does not list " + path)
    for path in sorted(set(files) - set(EXPECTED) - set(OPTIONAL)):
        checks.check(False, "the package holds a file nobody asked for: " + path)
    for mode, owner, path in entries:
        checks.check(owner == "root/root", "%s is owned by %s" % (path, owner))
        wanted = "drwxr-xr-x" if mode.startswith("d") else "-rwxr-xr-x" if path in PROGRAMS else "-rw-r--r--"
        checks.check(mode == wanted, "%s has mode %s, not %s" % (path, mode, wanted))
    print("dpkg-deb -c: %d files, %d directories" % (len(files), len(entries) - len(files)))


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name], check=True).stdout.strip()


def packages_of(relation):
    return {re.split(r"[\s(]", alternative.strip())[0]
            for part in relation.split(",") for alternative in part.split("|") if alternative.strip()}


def check_control(checks, deb, tree):
    version, architecture = field(deb, "Version"), field(deb, "Architecture")
    checks.check(os.path.basename(deb) == "arbolet_%s_%s.deb" % (version, architecture),
                 "the package is named %s, not arbolet_%s_%s.deb" % (os.path.basename(deb), version, architecture))
    native = run(["dpkg", "--print-architecture"], check=True).stdout.strip()
    checks.check(architecture == native, "Architecture %s, not %s" % (architecture, native))
    depends = packages_of(field(deb, "Depends"))
    # Each library a program needs, by the package that holds it here.
    for program in PROGRAMS:
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[(.+?)\]",
                            run(["readelf", "-d", os.path.join(tree, program)], check=True).stdout)
        for library in needed:
            owners = run(["dpkg", "-S", "*/" + library]).stdout
            holders = {line.split(":")[0] for line in owners.splitlines() if line}
            checks.check(holders & depends, "%s needs %s (of %s), which Depends does not name: %s"
                         % (program, library, ", ".join(sorted(holders)) or "no package", sorted(depends)))
    for name in ("libarchive13", "zlib1g"):
        checks.check(name in depends, "Depends does not name %s" % name)
    recommends = packages_of(field(deb, "Recommends"))
    for name in RECOMMENDED:
        checks.check(name in recommends, "Recommends does not name %s" % name)
    print("Depends: " + field(deb, "Depends"))
    print("Recommends: %s; Suggests: %s" % (field(deb, "Recommends"), field(deb, "Suggests")))


def check_lintian(checks, deb):
    result = run(["lintian", "--display-level", ">=pedantic", "--show-overrides", deb])
    tags = [line for line in result.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    counts = {kind: sum(1 for t in tags if t.startswith(kind + ":")) for kind in "EWIPXO"}
    print("lintian: %d errors, %d warnings, %d info, %d pedantic, %d experimental, %d overridden"
          % tuple(counts[k] for k in "EWIPXO"))
    for tag in tags:
        print("  " + tag)
    checks.check(counts["E"] == 0, "lintian reports errors")
    checks.check(result.returncode == 0 or counts["E"] == 0,
                 "lintian failed: %s" % result.stderr.strip())


def check_manual_pages(checks, tree):
    for page in MANUAL_PAGES:
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        env.pop("MANPAGER", None)
        env.pop("PAGER", None)
        result = run(["man", "--warnings=w", "-l", os.path.join(tree, page)], env=env)
        name = os.path.basename(page).split(".")[0].upper()
        checks.check(result.returncode == 0, "man -l %s failed: %s" % (page, result.stderr))
        checks.check(result.stderr == "", "man -l %s warns:\n%s" % (page, result.stderr))
        checks.check("NAME" in result.stdout and name in result.stdout, "man -l %s shows no page" % page)
    print("man -l: %d pages rendered" % len(MANUAL_PAGES))


def check_programs(checks, tree):
    home = tempfile.mkdtemp(prefix="arbolet-package-home-")
    try:
        env = dict(os.environ, HOME=home, LC_ALL="C.UTF-8")
        env.pop("ARBOLET_HOME", None)
        env.pop("TERM", None)
        help_run = run([os.path.join(tree, "usr/bin/arbolet"), "/?"], env=env, stdin=subprocess.DEVNULL)
        checks.check(help_run.returncode == 0 and "GEN" in help_run.stdout,
                     "the packaged arbolet /? ended with %d: %s" % (help_run.returncode, help_run.stdout))
        usage = run([os.path.join(tree, "usr/bin/melodex")], env=env)
        checks.check(usage.returncode == 1 and "Usage: Melodex" in usage.stdout,
                     "the packaged melodex without arguments ended with %d" % usage.returncode)
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    deb = os.path.abspath(sys.argv[1])
    peers = Peers()
    if peers.skip("checking the package", "dpkg-deb", "dpkg", "readelf", "lintian", "man"):
        return peers.verdict(0)
    checks = Checks()
    tree = tempfile.mkdtemp(prefix="arbolet-package-")
    try:
        run(["dpkg-deb", "-x", deb, tree], check=True)
        check_listing(checks, deb)
        check_control(checks, deb, tree)
        check_lintian(checks, deb)
        check_manual_pages(checks, tree)
        check_programs(checks, tree)
    finally:
        shutil.rmtree(tree, ignore_errors=True)
    return peers.verdict(checks.failures)


if __name__ == "__main__":
    sys.exit(main())
