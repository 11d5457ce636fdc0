"""Relative names in the configuration are the program directory's.

GEN is started, as cron starts it, from another working directory (empty,
and read-only where the test does not run as root). The configuration names
everything relative to the program directory: the area control file, the
scripts, the magic list, the all-files, new-files and directory lists, the
inbound the report is posted to. The run must read and write all of them
there, and leave the working directory as it found it.
"""

import os
import shutil
import subprocess
import sys
import tempfile

from arbolet_home import BIN_DIR, check
from gen_support import GenHome, make_file, read_lines


def main():
    home = GenHome()
    elsewhere = tempfile.mkdtemp(prefix="arbolet-cwd-")
    try:
        soft = home.file("areas", "soft")
        home.add_area("Soft", [soft], soft + "/files.bbs")
        make_file(soft + "/news.txt", "fresh news")
        make_file(soft + "/files.bbs", "NEWS.TXT     Fresh news\r\n")
        home.write("freq.als", "NEWS " + soft + "/news.txt\r\n")
        os.makedirs(home.file("lists"))
        home.keys["FileList"].update({
            "FileAreaCtl": "FileArea.Ctl", "AllFilesList": "AllFiles.Txt",
            "NewFilesList": "lists/NewFiles.Txt", "FreqDirList": "lists/freq.dir",
            "MagicFiles": "freq.als", "AllFilesScript": "AllFiles.Scr", "NewFilesScript": "NewFiles.Scr",
        })
        home.keys["FTN"].update({"Inbound": "inbound", "Outbound": "outbound", "Netmail": "netmail"})
        home.lists["Archive"] = []
        home.lists["Poster"] = ["Netmail, Arbolet, 2:5020/1.5, Sysop, 2:5020/1, New files, 'NewRep.Scr'"]
        home.write_config()
        home.write_area_control_file()

        os.chmod(elsewhere, 0o555)
        result = subprocess.run([os.path.join(BIN_DIR, "arbolet"), "GEN"], cwd=elsewhere,
                                env=home.environment(), stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=300)
        err = result.stderr.decode("utf-8", "replace")
        log = home.log_lines()
        errors = [line for line in log if line.startswith("!") or line.startswith("?")]
        check(result.returncode == 1, "GEN posted its report and exited 1, not %d: %s" % (result.returncode, err))
        check(not errors, "no warnings or errors in the log: %s" % errors)

        check(os.listdir(elsewhere) == [], "nothing in the working directory: %s" % os.listdir(elsewhere))
        for name in ("AllFiles.Txt", "lists/NewFiles.Txt"):
            check(home.exists(name), "%s written in the program directory" % name)
            check(any("NEWS.TXT" in line.upper() for line in read_lines(home.file(name))),
                  "%s lists the new file" % name)
        check(home.exists("lists/freq.dir"), "the directory list written in the program directory")
        check(soft + "/" in read_lines(home.file("lists/freq.dir")), "the directory list names the area")
        posted = [n for n in os.listdir(home.file("inbound")) if n.lower().endswith(".pkt")]
        check(len(posted) == 1, "the report posted into the program directory's inbound: %s" % posted)
        control = home.read("FileArea.Ctl")
        check("LastScan" in control, "the area control file written back in the program directory")
    finally:
        os.chmod(elsewhere, 0o755)
        shutil.rmtree(elsewhere, ignore_errors=True)
        home.close()
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
