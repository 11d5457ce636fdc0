"""The manual page arbolet.cfg(5) against the program that reads the files
it describes.

  - every section and keyword that arbolet INIT writes into a new main
    configuration is listed in the page under its section;
  - every section, keyword and area-control key that the page lists is one
    that the reader takes where the page puts it: a file holding each of
    them draws no "unknown section" and no "unknown keyword" error, while a
    made-up key in the same file does, so the check can fail;
  - every key that the program writes for an area and an echo is listed;
  - the page's example configuration loads without an error.

The page is the one the build generated (ARBOLET_MANUAL_DIR).
"""

import os
import re
import shutil
import sys

from arbolet_home import BIN_DIR, ArboletHome
from checks import Checks

MANUAL_DIR = os.environ["ARBOLET_MANUAL_DIR"]
SOURCE_DIR = os.environ["ARBOLET_SOURCE_DIR"]


def catalogue_text(number):
    with open(os.path.join(SOURCE_DIR, "resources", "arbolet.res.txt"), encoding="utf-8") as f:
        for line in f:
            match = re.match(r"^%d = (.*)$" % number, line.rstrip("\n"))
            if match:
                return match.group(1)
    raise SystemExit("catalogue text %d not found" % number)


UNKNOWN_SECTION = catalogue_text(751)
UNKNOWN_KEYWORD = catalogue_text(752)


def page_keys():
    """{section: [keys]} of the main configuration and {record: [keys]} of
    the area control file, as the page lists them."""
    with open(os.path.join(MANUAL_DIR, "arbolet.cfg.5"), encoding="ascii") as f:
        lines = f.read().split("\n")
    main, area = {}, {}
    part, section = None, None
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            part = {"MAIN CONFIGURATION": main, "AREA CONTROL FILE": area}.get(line[4:].strip('"'))
            section = None
        elif line.startswith(".SS ") and part is not None:
            match = re.match(r'^\.SS "\[(.+)\]"$', line)
            section = match.group(1) if match else None
            if section:
                part.setdefault(section, [])
        elif line == ".TP" and part is not None and section:
            match = re.match(r"^\\fB(?:;#)?([A-Za-z_]+)\\fR", lines[i + 1])
            if match:
                part[section].append(match.group(1))
    return main, area


def line_errors(log, file_name):
    """{line number: [messages]} of the errors logged for lines of the file."""
    errors = {}
    for match in re.finditer(r"^! (.+?) \((\d+)\) (.*)$", log.replace("\r\n", "\n"), re.M):
        if match.group(1).endswith(file_name):
            errors.setdefault(int(match.group(2)), []).append(match.group(3))
    return errors


def written_keys(text):
    """{section: [keywords]} of a main configuration as written."""
    keys, section = {}, None
    for line in text.replace("\r\n", "\n").split("\n"):
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1]
            keys[section] = []
        elif line and section is not None and not line.startswith(";"):
            keys[section].append(line.split()[0])
    return keys


def check_written_configuration(checks, main, home):
    r = home.run("INIT")
    checks(r.returncode == 0, "arbolet INIT ended with %d: %s" % (r.returncode, r.err))
    written = written_keys(home.read("arbolet.Cfg"))
    checks(len(written) >= 5, "INIT wrote too few sections: %s" % sorted(written))
    for section, keywords in written.items():
        if not checks(section in main, "the page does not list the section [%s]" % section):
            continue
        # Item sections list no keywords: their lines are items.
        if main[section]:
            for keyword in keywords:
                checks(keyword in main[section],
                       "the page does not list %s in [%s]" % (keyword, section))


def check_main_keys_are_read(checks, main, home):
    lines, expected = [], {}  # line number -> (what, should be unknown)
    for section, keywords in main.items():
        lines.append("[%s]" % section)
        expected[len(lines)] = ("[%s]" % section, False)
        for keyword in keywords:
            lines.append("%s x" % keyword)
            expected[len(lines)] = ("%s in [%s]" % (keyword, section), False)
    # Controls: a keyword no section knows, one of another section, and a
    # section that does not exist (last, as the lines after a wrong header
    # stay in the section before it).
    lines += ["[FileList]", "NoSuchKeyword x", "Formatting 1", "[NoSuchSection]"]
    expected[len(lines) - 2] = ("NoSuchKeyword in [FileList]", True)
    expected[len(lines) - 1] = ("Formatting in [FileList]", True)
    expected[len(lines)] = ("[NoSuchSection]", True)
    home.write("arbolet.Cfg", "".join(line + "\r\n" for line in lines))
    r = home.run("-NOSCAN")
    checks(r.returncode == 2, "a configuration full of wrong values ran (exit %d)" % r.returncode)
    errors = line_errors(home.read("arbolet.Log"), "arbolet.Cfg")
    for number, (what, unknown) in expected.items():
        messages = errors.get(number, [])
        refused = UNKNOWN_KEYWORD in messages or UNKNOWN_SECTION in messages
        if unknown:
            checks(refused, "the reader took %s, which it must refuse (line %d): %s" % (what, number, messages))
        else:
            checks(not refused, "the page lists %s, which the reader refuses: %s" % (what, messages))


def check_area_keys_are_read(checks, area, home):
    checks(set(area) == {"FileArea", "FileEcho"}, "the page's records: %s" % sorted(area))
    lines, expected = [], {}
    for record, keys in area.items():
        lines.append("[%s]" % record)
        for key in keys:
            lines.append("%s x" % key)
            expected[len(lines)] = ("%s in [%s]" % (key, record), False)
        lines.append("NoSuchKey x")
        expected[len(lines)] = ("NoSuchKey in [%s]" % record, True)
    # A key of the other record is refused too.
    lines += ["[FileArea]", "EchoTag 'x'"]
    expected[len(lines)] = ("EchoTag in [FileArea]", True)
    home.write("FileArea.Ctl", "".join(line + "\r\n" for line in lines))
    r = home.run("GEN")
    checks(r.returncode == 2, "GEN on a broken area control file ended with %d" % r.returncode)
    errors = line_errors(home.read("arbolet.Log"), "FileArea.Ctl")
    for number, (what, unknown) in expected.items():
        refused = UNKNOWN_KEYWORD in errors.get(number, [])
        if unknown:
            checks(refused, "the reader took %s, which it must refuse: %s" % (what, errors.get(number)))
        else:
            checks(not refused, "the page lists %s, which the reader refuses" % what)


def check_written_area_keys(checks, area, home):
    """The keys of an area and an echo as the program writes them: the
    tosser is not needed, as the echo is read back from a file and the file
    is written again when the area base changed."""
    soft = home.file("soft")
    os.makedirs(soft, exist_ok=True)
    home.write("soft/new.txt", "new\n")
    home.write("FileArea.Ctl",
               "[FileArea]\r\nName 'Soft'\r\nDLPath %s\r\nFileList %s/files.bbs\r\nGroup G\r\nULPath %s\r\n"
               ";#VolumeLabel 'V'\r\n;#Scan Yes\r\n;#Sorted No\r\n;#AloneCmt Yes\r\n"
               "[FileEcho]\r\nEchoTag 'SOFT'\r\nArea 'Soft'\r\nState Alive\r\nParanoia UseCRC\r\nHook '* true'\r\n"
               % (soft, soft, soft))
    r = home.run("GEN")
    checks(r.returncode in (0, 1), "GEN on a sound area control file ended with %d: %s" % (r.returncode, r.err))
    keys = {}
    record = None
    for line in home.read("FileArea.Ctl").replace("\r\n", "\n").split("\n"):
        line = line[2:] if line.startswith(";#") else line
        if line.startswith("["):
            record = line.strip("[]")
        elif line.strip() and not line.startswith(";") and record:
            keys.setdefault(record, set()).add(line.split()[0])
    checks("LastScan" in keys.get("FileArea", set()), "GEN wrote no LastScan, so the file was not rewritten")
    for record, names in keys.items():
        for name in sorted(names):
            checks(name in area.get(record, []), "the page does not list %s of [%s]" % (name, record))


def node():
    """A program directory with the built scripts and a new configuration."""
    home = ArboletHome()
    for script in ("AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"):
        shutil.copy(os.path.join(BIN_DIR, script), home.path)
    r = home.run("INIT")
    if r.returncode != 0:
        raise SystemExit("arbolet INIT ended with %d: %s" % (r.returncode, r.err))
    return home


def check_example(checks, home):
    """The page's example configuration, with its directories made here,
    loads without an error."""
    with open(os.path.join(MANUAL_DIR, "arbolet.cfg.5"), encoding="ascii") as f:
        page = f.read()
    section = page[page.index(".SH EXAMPLE"):page.index(".SH FILES")]
    text = section[section.index(".nf\n") + 4:section.index(".fi\n")]
    text = text.replace("\\(aq", "'").replace("\\-", "-")
    spool = home.file("spool")
    for directory in sorted(set(re.findall(r"/var/spool/ftn/(\w+)", text))):
        os.makedirs(os.path.join(spool, directory))
    home.write("arbolet.Cfg", text.replace("/var/spool/ftn", spool).replace("\n", "\r\n"))
    r = home.run("-NOSCAN")
    log = home.read("arbolet.Log").replace("\r\n", "\n")
    checks(r.returncode == 0 and "\n! " not in log,
           "the page's example does not load: exit %d\n%s" % (r.returncode, log))


def main():
    checks = Checks()
    main_keys, area_keys = page_keys()
    checks(len(main_keys) >= 15, "the page lists too few sections: %s" % sorted(main_keys))
    with ArboletHome() as home:
        check_written_configuration(checks, main_keys, home)
    with ArboletHome() as home:
        check_main_keys_are_read(checks, main_keys, home)
    with node() as home:
        check_area_keys_are_read(checks, area_keys, home)
    with node() as home:
        check_written_area_keys(checks, area_keys, home)
    with node() as home:
        check_example(checks, home)
    if checks.failures:
        print("%d check(s) failed" % len(checks.failures))
        return 1
    print("all checks passed: %d sections, %d keywords, %d area keys"
          % (len(main_keys), sum(len(k) for k in main_keys.values()), sum(len(k) for k in area_keys.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
