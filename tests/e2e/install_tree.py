"""The installed program: cmake --install of the build into a temporary
prefix, then the installed arbolet and melodex run as a sysop runs them.

  - the prefix holds the programs, the resource file, the default scripts,
    the manual pages and the examples, and nothing of the build;
  - arbolet /? runs and makes nothing;
  - arbolet GEN, with HOME a fresh folder and no ARBOLET_HOME, makes the
    program directory $HOME/.arbolet (private, with the default scripts),
    refuses to run without a configuration and says how to make one;
  - arbolet INIT GEN then sets the node up and scans an area with the
    resource file and scripts of the installed tree;
  - ARBOLET_HOME, and a resource file beside the executable, keep the
    program away from $HOME;
  - the installed melodex describes an MP3 that lame made (the example of
    melodex(1));
  - man renders every installed manual page without a warning.
"""

import filecmp
import os
import shutil
import stat
import subprocess
import sys
import tempfile

import melodex_support as mx
from checks import Checks
from peers import Peers

BUILD_DIR = os.environ["ARBOLET_BUILD_DIR"]
CMAKE = os.environ.get("CMAKE_COMMAND", "cmake")
CONFIGURED_BINDIR = os.environ["ARBOLET_CONFIGURED_BINDIR"]
SCRIPTS = ["AllFiles.Scr", "AllFiles.Html.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"]
INSTALLED = (
    ["bin/arbolet", "bin/melodex", "share/arbolet/arbolet.Res"]
    + ["share/arbolet/" + s for s in SCRIPTS]
    + ["share/man/man1/arbolet.1.gz", "share/man/man1/melodex.1.gz", "share/man/man5/arbolet.cfg.5.gz"]
    + ["share/doc/arbolet/examples/" + e for e in (
        "arbolet-tic.service", "arbolet-tic.timer", "arbolet-gen.service", "arbolet-gen.timer",
        "arbolet.crontab", "arbolet-binkd.inc", "arbolet.logrotate")]
    + ["share/doc/arbolet/copyright", "share/doc/arbolet/changelog.gz", "share/lintian/overrides/arbolet"]
)
# Installed once the interactive mode's help file is built.
OPTIONAL = ["share/arbolet/arbolet.hlp"]


def files_under(root):
    found = set()
    for directory, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(directory, name), root))
    return found


def environment(home, **extra):
    """A run as cron or a login shell starts it: no terminal, no
    ARBOLET_HOME unless given."""
    env = dict(os.environ, HOME=home, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("ARBOLET_HOME", None)
    env.pop("TERM", None)
    env.update(extra)
    return env


def run(program, *words, env, cwd):
    result = subprocess.run([program, *words], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    result.out = result.stdout.decode("utf-8", "replace")
    result.err = result.stderr.decode("utf-8", "replace")
    return result


def read_cp866(path):
    with open(path, "rb") as f:
        return f.read().decode("cp866")


def check_tree(checks, prefix):
    found = files_under(prefix)
    for path in INSTALLED:
        checks(path in found, "cmake --install did not install " + path)
    for path in sorted(found - set(INSTALLED) - set(OPTIONAL)):
        checks(False, "cmake --install installed something unlisted: " + path)
    for program in ("bin/arbolet", "bin/melodex"):
        checks(os.access(os.path.join(prefix, program), os.X_OK), program + " is not executable")
    # The examples name the program where the build was configured to
    # install it.
    with open(os.path.join(prefix, "share/doc/arbolet/examples/arbolet-gen.service")) as f:
        checks("ExecStart=%s/arbolet GEN\n" % CONFIGURED_BINDIR in f.read(),
               "arbolet-gen.service does not start %s/arbolet" % CONFIGURED_BINDIR)


def check_help(checks, arbolet, work):
    home = os.path.join(work, "help-home")
    os.mkdir(home)
    r = run(arbolet, "/?", env=environment(home), cwd=home)
    checks(r.returncode == 0, "arbolet /? ended with %d: %s" % (r.returncode, r.err))
    checks("GEN     - " in r.out and "INIT    - " in r.out, "arbolet /? printed no help: %r" % r.out)
    checks(os.listdir(home) == [], "arbolet /? made %s" % os.listdir(home))


def check_first_runs(checks, prefix, arbolet, work):
    home = os.path.join(work, "home")
    os.mkdir(home)
    program_directory = os.path.join(home, ".arbolet")

    r = run(arbolet, "GEN", env=environment(home), cwd=home)
    checks(r.returncode == 2, "GEN without a configuration ended with %d, not 2" % r.returncode)
    config = os.path.join(program_directory, "arbolet.Cfg")
    checks(config in r.err and "arbolet INIT" in r.err,
           "GEN without a configuration did not say how to make one: %r" % r.err)
    if not checks(os.path.isdir(program_directory), "the first run did not make $HOME/.arbolet"):
        return
    checks(stat.S_IMODE(os.stat(program_directory).st_mode) == 0o700,
           "$HOME/.arbolet has mode %o, not 700" % stat.S_IMODE(os.stat(program_directory).st_mode))
    for script in SCRIPTS:
        copy = os.path.join(program_directory, script)
        checks(os.path.isfile(copy) and filecmp.cmp(copy, os.path.join(prefix, "share/arbolet", script),
                                                    shallow=False),
               "%s is not a copy of the installed script" % script)
    checks(not os.path.exists(os.path.join(program_directory, "arbolet.Res")),
           "the resource file was copied; it belongs to the installed tree")
    checks(os.path.isfile(os.path.join(program_directory, "arbolet.Log")), "the first run logged nothing")
    checks(not os.path.exists(config), "GEN without a terminal made a configuration")

    # The sysop's own script survives the next runs.
    with open(os.path.join(program_directory, "NewRep.Scr"), "ab") as f:
        f.write("// правка сисопа\r\n".encode("cp866"))
    edited = read_cp866(os.path.join(program_directory, "NewRep.Scr"))

    r = run(arbolet, "INIT", env=environment(home), cwd=program_directory)
    checks(r.returncode == 0, "arbolet INIT ended with %d: %s" % (r.returncode, r.err))
    checks(os.path.isfile(config), "arbolet INIT wrote no configuration")
    for made in ("fido/inbound", "fido/outbound", "fido/netmail", "files/fileecho"):
        checks(os.path.isdir(os.path.join(program_directory, made)), "INIT did not make " + made)

    # One area with one file, scanned by the installed program.
    area = os.path.join(work, "files", "soft")
    os.makedirs(area)
    with open(os.path.join(area, "hello.txt"), "w") as f:
        f.write("hello\n")
    with open(os.path.join(program_directory, "FileArea.Ctl"), "wb") as f:
        f.write(("[FileArea]\r\nName 'Soft'\r\nDLPath %s\r\nFileList %s/files.bbs\r\n" % (area, area))
                .encode("cp866"))
    # Started, as cron starts it, in the home directory: the lists that the
    # configuration names relatively go into the program directory.
    r = run(arbolet, "GEN", env=environment(home), cwd=home)
    # 1: there were new files to report (no Poster line asks for a message).
    checks(r.returncode == 1, "GEN with a new file ended with %d, not 1: %s" % (r.returncode, r.err))
    log = read_cp866(os.path.join(program_directory, "arbolet.Log"))
    checks("\n! " not in log.replace("\r\n", "\n").split("started")[-1],
           "GEN logged an error:\n" + log)
    files_bbs = os.path.join(area, "files.bbs")
    checks(os.path.isfile(files_bbs) and "HELLO.TXT" in read_cp866(files_bbs),
           "GEN did not describe hello.txt in files.bbs")
    all_files = os.path.join(program_directory, "AllFiles.Txt")
    checks(os.path.isfile(all_files) and "HELLO.TXT" in read_cp866(all_files),
           "GEN wrote no all-files list with hello.txt")
    checks(os.listdir(home) == [".arbolet"], "GEN wrote %s where it was started" % os.listdir(home))
    checks(read_cp866(os.path.join(program_directory, "NewRep.Scr")) == edited,
           "a later run changed the sysop's script")


def check_other_places(checks, prefix, arbolet, work):
    # ARBOLET_HOME wins over $HOME.
    home = os.path.join(work, "home-unused")
    node = os.path.join(work, "node")
    os.mkdir(home)
    os.mkdir(node)
    r = run(arbolet, "INIT", env=environment(home, ARBOLET_HOME=node), cwd=node)
    checks(r.returncode == 0, "INIT with ARBOLET_HOME ended with %d: %s" % (r.returncode, r.err))
    checks(os.path.isfile(os.path.join(node, "arbolet.Cfg")), "INIT did not write into ARBOLET_HOME")
    # A new configuration brings the installed scripts it names along.
    for script in SCRIPTS:
        checks(os.path.isfile(os.path.join(node, script)), "INIT did not copy %s into ARBOLET_HOME" % script)
    r = run(arbolet, "GEN", env=environment(home, ARBOLET_HOME=node), cwd=node)
    checks(r.returncode == 0, "GEN on the new node in ARBOLET_HOME ended with %d: %s" % (r.returncode, r.err))
    checks(os.listdir(home) == [], "a run with ARBOLET_HOME made %s in $HOME" % os.listdir(home))

    # A copy kept beside its resource file is a portable program directory.
    portable = os.path.join(work, "portable")
    os.mkdir(portable)
    shutil.copy2(arbolet, portable)
    shutil.copy2(os.path.join(prefix, "share/arbolet/arbolet.Res"), portable)
    r = run(os.path.join(portable, "arbolet"), "INIT", env=environment(home), cwd=work)
    checks(r.returncode == 0, "the portable copy ended with %d: %s" % (r.returncode, r.err))
    checks(os.path.isfile(os.path.join(portable, "arbolet.Cfg")),
           "the portable copy did not keep its configuration beside itself")
    checks(os.listdir(home) == [], "the portable copy made %s in $HOME" % os.listdir(home))


def check_melodex(checks, peers, prefix, work):
    if peers.skip("melodex on a lame-made MP3", "lame"):
        return
    music = os.path.join(work, "music")
    os.mkdir(music)
    mx.lame(music, "song.mp3", ["--tt", "Title", "--ta", "Artist", "--tl", "Album", "--ty", "1999", "--tg", "Jazz"])
    r = run(os.path.join(prefix, "bin/melodex"), "song.mp3", "song.diz", env=environment(music), cwd=music)
    checks(r.returncode == 0, "melodex ended with %d: %s" % (r.returncode, r.out))
    checks(r.err == "", "melodex wrote to standard error: %s" % r.err)
    diz = os.path.join(music, "song.diz")
    checks(os.path.isfile(diz) and read_cp866(diz) == 'Artist - "Title"\r\nAlbum (Year: 1999)\r\nJazz, Joint Stereo\r\n',
           "melodex's description: %r" % (read_cp866(diz) if os.path.isfile(diz) else None))


def check_manual_pages(checks, peers, prefix):
    if peers.skip("man -l on the installed manual pages", "man"):
        return
    for page in ("share/man/man1/arbolet.1.gz", "share/man/man1/melodex.1.gz", "share/man/man5/arbolet.cfg.5.gz"):
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        r = subprocess.run(["man", "--warnings=w", "-l", os.path.join(prefix, page)], env=env,
                           capture_output=True, text=True, timeout=60)
        checks(r.returncode == 0 and r.stderr == "", "man -l %s: exit %d, warnings:\n%s"
               % (page, r.returncode, r.stderr))
        # The page names the tree it was installed with, not the build.
        checks("share/arbolet" in r.stdout or "melodex" in page,
               "%s does not name the data directory" % page)


def main():
    peers = Peers()
    checks = Checks()
    work = tempfile.mkdtemp(prefix="arbolet-install-")
    try:
        prefix = os.path.join(work, "prefix")
        result = subprocess.run([CMAKE, "--install", BUILD_DIR, "--prefix", prefix],
                                capture_output=True, text=True, timeout=300)
        if not checks(result.returncode == 0, "cmake --install failed:\n" + result.stdout + result.stderr):
            return 1
        arbolet = os.path.join(prefix, "bin", "arbolet")
        check_tree(checks, prefix)
        check_help(checks, arbolet, work)
        check_first_runs(checks, prefix, arbolet, work)
        check_other_places(checks, prefix, arbolet, work)
        check_melodex(checks, peers, prefix, work)
        check_manual_pages(checks, peers, prefix)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return peers.verdict(len(checks.failures))


if __name__ == "__main__":
    sys.exit(main())
