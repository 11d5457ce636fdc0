#!/usr/bin/env python3
"""The imports on a real terminal (tmux), reached through the menu: areas
from a directory tree (with a symbolic link back up the tree, which must
not be followed) from the file-area list, echoes from another program's
.Ctl file from the file-echo list; Alt-X, Yes, and both are found in
FileArea.Ctl.
"""

import os
import re

from gen_support import GenHome, catalogue_text
from tmux_screen import Screen
from ui_checks import check, past_about, plain, run_steps



def open_list(screen, downs, title):
    """The list of the Areas menu `downs` items down, by the menu."""
    screen.keys("F10", "Right", *(["Down"] * downs), "Enter")
    shown = screen.wait_for(title, 10)
    return check(shown is not None, "the menu opens " + title, screen.text())


def press_import(screen, dialog_title):
    """The list's Import button: the fifth stop after the list."""
    screen.keys(*(["Tab"] * 5), "Enter")
    return check(screen.wait_for(dialog_title, 10) is not None, "Import opens " + dialog_title, screen.text())


def final_box(screen, text, what):
    box = screen.wait_for(text, 30)
    check(box is not None, what + " ends with " + text, screen.text())
    screen.keys("Enter")
    screen.wait_for(lambda s: text not in s, 5)


def test_imports_through_the_menu():
    print("-- imports through the menu")
    home = GenHome()
    home.write_config()
    with open(home.file("arbolet.Cfg"), "ab") as f:
        f.write(b"[Links]\r\n2:5020/10, 'secret'\r\n")
    home.write_area_control_file()
    tree = home.file("tree")
    for d in ("soft/dos", "text"):
        os.makedirs(os.path.join(tree, d))
    os.symlink(tree, os.path.join(tree, "soft", "loop"))
    util = home.file("files", "util")
    os.makedirs(util)
    ctl = home.write("other/Echoes.Ctl",
                     "; another program's echoes\r\n"
                     "Area UTIL.NEW %s\r\nSendTo 2:5020/10\r\nReceiveFrom 10\r\n"
                     "Area PASS.THRU\r\nSendTo 10\r\n" % util)
    with Screen(home.path) as screen:
        if not past_about(screen):
            return
        if open_list(screen, 0, "Файловые области") and press_import(screen, "Импорт областей"):
            screen.keys("Enter")  # OK: a directory tree
            if check(screen.wait_for(plain(catalogue_text(1216)), 10) is not None, "the directory dialog",
                     screen.text()):
                screen.type(tree)
                screen.keys("Enter")
                final_box(screen, catalogue_text(455, 3, 0), "the tree import")
            screen.keys("Escape")
        if open_list(screen, 1, "Файловые эхи") and press_import(screen, "Импорт файловых эх"):
            screen.keys("Enter")  # OK: another program's .Ctl
            if check(screen.wait_for(catalogue_text(456), 10) is not None, "the file dialog", screen.text()):
                screen.type(ctl)
                screen.keys("Enter")
                final_box(screen, catalogue_text(468, 2, 0), "the echo import")
            screen.keys("Escape")
        screen.keys("M-x")
        question = screen.wait_for(catalogue_text(825)[:30], 10)
        if check(question is not None, "Alt-X asks to save the area base", screen.text()):
            screen.keys("Д")
        check(screen.exit_code() == 0, "the run ends with exit code 0", screen.text())
    written = home.read("FileArea.Ctl")
    for name in ("soft", "soft\\dos", "text"):
        check("'%s'" % name in written, "FileArea.Ctl holds the area " + name, written)
    check("loop" not in written, "the symbolic link is neither an area nor followed", written)
    check("%s/soft/dos/" % tree in written, "the area's directory", written)
    check("'UTIL.NEW'" in written and "'PASS.THRU'" in written, "FileArea.Ctl holds both echoes", written)
    check("'FileEcho: UTIL.NEW'" in written, "the echo's new area", written)
    util_echo = written[written.index("'UTIL.NEW'"):] if "'UTIL.NEW'" in written else ""
    check(re.search(r";#Uplink +10\r\n", util_echo) and re.search(r";#Downlink +10\r\n", util_echo),
          "the echo's uplink and downlink", written)
    home.close()


if __name__ == "__main__":
    run_steps({"imports": test_imports_through_the_menu}, what="the imports (they run arbolet in tmux)")
