#!/usr/bin/env python3
"""End-to-end checks of the Windows build under wine, beside the Linux build:

- GEN on the demo node writes the same files.bbs lists, all-files list and
  new-files list as the Linux build, byte for byte once the platform tag and
  the node's paths are set aside;
- each build reads the lists the other wrote (CP866, CR LF) and, running
  again, writes them unchanged;
- melodex.exe describes the demo's MP3s as melodex does;
- with FileNameApi 0 and 1 a file with a long name is listed under its
  short (8.3) alias or under its long name;
- a new configuration names the Windows defaults and loads again;
- the interactive mode runs in wine's console on a tmux terminal.

The demo node's zip and arj are left out: the Windows build has no archive
library, and wine starts no Linux archiver, so their descriptions would
come from nowhere. Everything else of the node is there.

    wine_e2e.py LINUX_BIN WINDOWS_BIN
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
WINE_RUN = os.path.join(SOURCE, "cmake", "wine-run.sh")
LISTS = ["files/soft/files.bbs", "files/music/files.bbs", "files/texts/files.bbs", "AllFiles.Txt", "NewFiles.Txt"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)
    return condition


def set_file_name_api(home, api):
    config = os.path.join(home, "arbolet.Cfg")
    text = read(config).replace(b"FileNameApi      0", b"FileNameApi      " + api.encode())
    with open(config, "wb") as f:
        f.write(text)


def make_node(home, bin_dir):
    os.makedirs(home)
    for name in os.listdir(bin_dir):
        source = os.path.join(bin_dir, name)
        if os.path.isfile(source):
            shutil.copy2(source, home)
    subprocess.run([sys.executable, os.path.join(SOURCE, "scripts", "make_demo_node.py"), home], check=True,
                   stdout=subprocess.DEVNULL)
    for archive in ("files/soft/oldtool.zip", "files/soft/pktview.zip", "files/soft/ticker.arj"):
        os.remove(os.path.join(home, archive))


def run_linux(home, *words):
    env = dict(os.environ, ARBOLET_HOME=home)
    return subprocess.run([os.path.join(home, "arbolet"), *words], env=env, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=300)


def run_windows(home, *words):
    # wine maps "/" to Z:, so the node's Linux paths name the same files.
    env = dict(os.environ, ARBOLET_HOME=home)
    return subprocess.run([WINE_RUN, os.path.join(home, "arbolet.exe"), *words], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=300, cwd=home)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def normalized(data, home):
    """The list with the node's paths and the platform tag set aside."""
    text = data.replace(b"\\", b"/")
    text = text.replace(b"Z:" + home.encode(), b"<home>").replace(home.encode(), b"<home>")
    return re.sub(rb"\[(Linux|Win32)\]", b"[platform]", text)


def lists_of(home):
    return {name: normalized(read(os.path.join(home, name)), home) for name in LISTS
            if os.path.exists(os.path.join(home, name))}


def same_lists(linux_home, windows_home, when):
    linux, windows = lists_of(linux_home), lists_of(windows_home)
    for name in LISTS:
        if not check(name in linux and name in windows, "%s: %s written by both builds" % (when, name)):
            continue
        if not check(linux[name] == windows[name], "%s: %s is the same from both builds" % (when, name)):
            for a, b in zip(linux[name].split(b"\r\n"), windows[name].split(b"\r\n")):
                if a != b:
                    print("  linux:   %r\n  windows: %r" % (a, b))
                    break
        else:
            check(b"\r\n" in windows[name] and b"\n" not in windows[name].replace(b"\r\n", b""),
                  "%s: %s has CR LF line ends" % (when, name))


def gen_both(linux_home, windows_home, when):
    r = run_linux(linux_home, "GEN")
    check(r.returncode in (0, 1), "%s: Linux GEN exit code %d: %s" % (when, r.returncode, r.stderr[-500:]))
    w = run_windows(windows_home, "GEN")
    check(w.returncode == r.returncode, "%s: Windows GEN exit code %d (Linux %d): %s %s" %
          (when, w.returncode, r.returncode, w.stdout[-500:], w.stderr[-500:]))
    check(b"[Win32]" in w.stdout, "%s: the Windows banner names [Win32]" % when)


def test_gen_and_round_trip(root, linux_bin, windows_bin):
    linux_home, windows_home = os.path.join(root, "linux"), os.path.join(root, "windows")
    make_node(linux_home, linux_bin)
    make_node(windows_home, windows_bin)
    # The demo holds "long name.txt", which has a short alias on Windows
    # alone: with FileNameApi 0 the Windows build lists it under the alias,
    # as it should (test_short_names). FileNameApi 2 takes the long names on
    # both systems, so the lists must agree to the byte.
    set_file_name_api(linux_home, "2")
    set_file_name_api(windows_home, "2")
    gen_both(linux_home, windows_home, "first GEN")
    same_lists(linux_home, windows_home, "first GEN")
    # Each build takes the description lists that the other one wrote.
    for area in ("soft", "music", "texts"):
        name = "files/%s/files.bbs" % area
        linux_bytes = read(os.path.join(linux_home, name))
        windows_bytes = read(os.path.join(windows_home, name))
        with open(os.path.join(linux_home, name), "wb") as f:
            f.write(windows_bytes)
        with open(os.path.join(windows_home, name), "wb") as f:
            f.write(linux_bytes)
    before = lists_of(linux_home)
    gen_both(linux_home, windows_home, "GEN on the other build's lists")
    same_lists(linux_home, windows_home, "GEN on the other build's lists")
    after = lists_of(linux_home)
    for area in ("soft", "music", "texts"):
        name = "files/%s/files.bbs" % area
        check(after.get(name) == before.get(name), "%s read back by the other build is written unchanged" % name)


def test_melodex(root, linux_bin, windows_bin):
    home = os.path.join(root, "melodex")
    make_node(home, linux_bin)
    for name in sorted(os.listdir(os.path.join(home, "files", "music"))):
        if not name.endswith(".mp3"):
            continue
        mp3 = os.path.join(home, "files", "music", name)
        linux_out, windows_out = os.path.join(root, name + ".linux.diz"), os.path.join(root, name + ".windows.diz")
        r = subprocess.run([os.path.join(linux_bin, "melodex"), mp3, linux_out], capture_output=True, timeout=60)
        w = subprocess.run([WINE_RUN, os.path.join(windows_bin, "melodex.exe"), mp3, windows_out],
                           capture_output=True, timeout=120)
        check(r.returncode == w.returncode == 0, "melodex on %s: exit codes %d and %d" % (name, r.returncode,
                                                                                          w.returncode))
        if os.path.exists(linux_out) and check(os.path.exists(windows_out), "melodex.exe wrote %s" % windows_out):
            check(read(linux_out) == read(windows_out) and read(linux_out),
                  "melodex.exe describes %s as melodex does: %r / %r" % (name, read(linux_out), read(windows_out)))


def test_short_names(root, windows_bin):
    """A long name has a short alias on Windows: FileNameApi 0 lists the file
    under it (the long name as its other name), 1 under the long name."""
    for api in ("0", "1"):
        home = os.path.join(root, "short" + api)
        make_node(home, windows_bin)
        set_file_name_api(home, api)
        with open(os.path.join(home, "files", "texts", "Release Notes 2024.text"), "wb") as f:
            f.write(b"notes\r\n")
        w = run_windows(home, "GEN")
        check(w.returncode in (0, 1), "FileNameApi %s: GEN exit code %d" % (api, w.returncode))
        listed = read(os.path.join(home, "files", "texts", "files.bbs"))
        # wine's aliases look like "RELE~E32.TEX", Windows's like "RELEAS~1.TEX".
        alias = re.search(rb"^([A-Z0-9_]{1,7}~[A-Z0-9]{1,6}\.TEX) ", listed, re.M)
        if api == "0":
            if check(alias is not None, "FileNameApi 0 lists the long name under its short alias:\n%r" % listed):
                # The alias names the file: a second run finds the entry's
                # file under it and keeps the list as it is.
                again = run_windows(home, "GEN")
                check(again.returncode in (0, 1) and
                      read(os.path.join(home, "files", "texts", "files.bbs")) == listed,
                      "the entry %s finds its file on the next run" % alias.group(1))
            check(b'"Release Notes 2024.text"' not in listed, "FileNameApi 0: the long name is no entry of its own")
        else:
            check(alias is None and b'"Release Notes 2024.text" ' in listed,
                  "FileNameApi 1 lists the file under its long name:\n%r" % listed)


def test_new_configuration(root, windows_bin):
    """INIT on Windows writes the Windows defaults, and they load again."""
    home = os.path.join(root, "init")
    os.makedirs(home)
    for name in os.listdir(windows_bin):
        if os.path.isfile(os.path.join(windows_bin, name)):
            shutil.copy2(os.path.join(windows_bin, name), home)
    w = run_windows(home, "INIT")
    check(w.returncode == 0, "INIT exit code %d: %s" % (w.returncode, w.stderr[-500:]))
    config = read(os.path.join(home, "arbolet.Cfg"))
    for line in (b"Inbound          c:\\Fido\\Inbound\r\n", b"Passthrough      c:\\Fido\\Pasru\r\n",
                 b"*.zip tar -xf\r\n", b"*.mp3,*.xm,*.mod melodex.exe\r\n"):
        check(line in config, "a new Windows configuration holds %r" % line)
    again = run_windows(home, "GEN")
    check(again.returncode in (0, 1), "the new configuration loads again: GEN exit code %d: %s" %
          (again.returncode, again.stderr[-500:]))


def test_interactive_mode(root, windows_bin):
    """The full-screen mode in wine's console, on a terminal of tmux: the
    About window with the [Win32] tag, F10 opens the menu, Alt-X ends it."""
    import time
    if shutil.which("tmux") is None:
        print("SKIPPED: tmux is missing (the interactive check needs it)")
        check(os.environ.get("CI") != "true", "tmux is installed under CI")
        return
    home = os.path.join(root, "screen")
    os.makedirs(home)
    for name in os.listdir(windows_bin):
        if os.path.isfile(os.path.join(windows_bin, name)):
            shutil.copy2(os.path.join(windows_bin, name), home)
    run_windows(home, "INIT")
    session = "arbolet-wine-%d" % os.getpid()
    command = "cd %s && ARBOLET_HOME=%s %s ./arbolet.exe; echo EXITED $?; sleep 60" % (home, home, WINE_RUN)
    subprocess.run(["tmux", "new-session", "-d", "-s", session, "-x", "100", "-y", "30", command], check=True)

    def screen():
        return subprocess.run(["tmux", "capture-pane", "-t", session, "-p"], capture_output=True,
                              text=True).stdout

    def wait_for(text, seconds=30):
        end = time.time() + seconds
        while time.time() < end:
            if text in screen():
                return True
            time.sleep(0.3)
        return False

    try:
        check(wait_for("Arbolet 2.20/[Win32]"), "the About window shows in wine's console:\n" + screen())
        subprocess.run(["tmux", "send-keys", "-t", session, "Escape"])
        time.sleep(1)
        subprocess.run(["tmux", "send-keys", "-t", session, "F10"])
        check(wait_for("Alt-X │"), "F10 opens the menu:\n" + screen())
        subprocess.run(["tmux", "send-keys", "-t", session, "Escape"])
        time.sleep(1)
        subprocess.run(["tmux", "send-keys", "-t", session, "M-x"])
        check(wait_for("EXITED 0"), "Alt-X ends the program with exit code 0:\n" + screen())
    finally:
        subprocess.run(["tmux", "kill-session", "-t", session], capture_output=True)


def main():
    linux_bin, windows_bin = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    for tool in ("arj", "lame"):
        if shutil.which(tool) is None:
            print("SKIPPED: %s is missing (the demo node needs it)" % tool)
            return 1 if os.environ.get("CI") == "true" else 0
    with tempfile.TemporaryDirectory(prefix="arbolet-wine-e2e-") as root:
        test_gen_and_round_trip(root, linux_bin, windows_bin)
        test_melodex(root, linux_bin, windows_bin)
        test_short_names(root, windows_bin)
        test_new_configuration(root, windows_bin)
        test_interactive_mode(root, windows_bin)
    print("wine e2e: %s" % ("%d failed" % len(failures) if failures else "all passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
