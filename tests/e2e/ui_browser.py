#!/usr/bin/env python3
"""The file-area browser on a real terminal (tmux), reached as the sysop
reaches it: Areas / File areas, the area in the list, then its Files
button. Each case checks the disk after Alt-X:
  - a description edited and saved with Yes is in files.bbs, the old list
    is the first backup;
  - a file moved to another area is in that area's directory, and both
    lists say so;
  - a file deleted with its entry is gone from the directory and the list.
"""

import os
import re

from gen_support import SOURCE_DIR, GenHome, catalogue_text
from tmux_screen import Screen
from ui_checks import check, past_about, plain, run_steps



SELECTABLE = ("button", "input", "listbox", "editor", "checkboxes", "radiobuttons")


def tabs_to(layout, command):
    """How many Tabs lead from the list (or from the first control after
    it) of the resource layout `layout` to its button with `command`: the
    controls of a layout come in Tab order."""
    lines, inside = [], False
    with open(os.path.join(SOURCE_DIR, "resources", "arbolet.res.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if re.fullmatch(r"\[[A-Z0-9_]+\]", line):
                inside = line == "[%s]" % layout
            elif inside and line.split() and line.split()[0] in SELECTABLE and "disabled" not in line.split():
                lines.append(line)
    start = next(i for i, line in enumerate(lines) if line.split()[0] == "listbox")
    for i, line in enumerate(lines[start:]):
        if re.search(r"\bcommand=%d\b" % command, line):
            return i
    raise RuntimeError("no button %d in %s" % (command, layout))


def node():
    home = GenHome()
    home.keys["Files.Bbs"]["BAK_Level"] = "1"
    soft = home.file("files", "soft")
    other = home.file("files", "other")
    home.add_area("Soft", [soft], os.path.join(soft, "files.bbs"))
    home.add_area("Other", [other], os.path.join(other, "files.bbs"))
    home.write("files/soft/files.bbs",
               "ALPHA.ZIP    Первый файл\r\nBETA.ZIP     Второй файл\r\nGAMMA.ZIP    Третий файл\r\n")
    home.write("files/other/files.bbs", "OMEGA.ZIP    Чужой файл\r\n")
    for name in ("ALPHA.ZIP", "BETA.ZIP", "GAMMA.ZIP"):
        home.write(os.path.join("files", "soft", name), b"contents of " + name.encode())
    home.write("files/other/OMEGA.ZIP", b"omega")
    home.write_config()
    home.write_area_control_file()
    return home


def open_browser(screen, downs):
    """Areas / File areas, the area `downs` rows down, its Files button.
    False when the browser did not open."""
    screen.keys("F10", "Right", "Enter")
    shown = screen.wait_for("Файловые области", 10)
    if not check(shown is not None, "Areas / File areas opens the list", screen.text()):
        return False
    screen.keys(*(["Down"] * downs), *(["Tab"] * tabs_to("FILE_AREAS", 150)), "Space")
    return check(screen.wait_for("Описание", 10) is not None, "the Files button opens the browser", screen.text())


def leave(screen, what):
    """Out of the area list, and Alt-X (a question about the area base is
    answered No: the browser changes the lists, not the base)."""
    screen.keys("Escape")
    screen.wait_for(lambda s: "Файловые области" not in s, 5)
    screen.keys("M-x")
    asked = screen.wait_for(lambda s: "EXIT=" in s or plain(catalogue_text(825))[:20] in s, 20)
    if asked is not None and "EXIT=" not in asked:
        screen.keys("Н")
    check(screen.exit_code() == 0, what + ": Alt-X ends the run", screen.text())


def test_edit_a_description():
    print("-- edit a description and save it")
    home = node()
    before = home.read_bytes("files/soft/files.bbs")
    with Screen(home.path) as screen:
        if past_about(screen) and open_browser(screen, 0):
            # Shift-Tab from the list reaches the editor; Ctrl-Y empties
            # its one line.
            screen.keys("Down", "BTab", "C-y")
            screen.type("Новое описание")
            screen.keys("Enter")
            screen.type("вторая строка")
            screen.keys("Tab", "Escape")
            question = screen.wait_for(catalogue_text(214)[:20], 10)
            check(question is not None, "closing asks whether to save (text 214)", screen.text())
            screen.keys("Д")
            screen.wait_for(lambda s: "Описание" not in s, 5)
        leave(screen, "edit")
    listing = home.read("files/soft/files.bbs")
    check("BETA.ZIP     Новое описание\r\n             вторая строка\r\n" in listing,
          "the edited description is in files.bbs:\n" + listing)
    check("ALPHA.ZIP    Первый файл\r\n" in listing and "GAMMA.ZIP    Третий файл\r\n" in listing,
          "the other entries stay:\n" + listing)
    check(home.exists("files/soft/files.BA1") and home.read_bytes("files/soft/files.BA1") == before,
          "the old list is the first backup")
    home.close()


def test_move_a_file():
    print("-- move a file to another area")
    home = node()
    with Screen(home.path) as screen:
        if past_about(screen) and open_browser(screen, 0):
            # GAMMA.ZIP, then Move, then the second area of the picker.
            screen.keys("Down", "Down", *(["Tab"] * tabs_to("AREA_PANE", 201)), "Space")
            picker = screen.wait_for("Выбор области", 10)
            if check(picker is not None, "Move opens the area picker", screen.text()):
                screen.keys("Down", "Enter")
                screen.wait_for(lambda s: "Выбор области" not in s, 5)
            screen.keys("Escape")
            closed = screen.wait_for(lambda s: "Описание" not in s, 5)
            check(closed is not None, "after a move nothing is left to save: no question", screen.text())
        leave(screen, "move")
    check(not home.exists("files/soft/GAMMA.ZIP"), "the file left its area")
    check(home.exists("files/other/GAMMA.ZIP") and home.read_bytes("files/other/GAMMA.ZIP") == b"contents of GAMMA.ZIP",
          "the file is in the other area's directory, whole")
    soft = home.read("files/soft/files.bbs")
    other = home.read("files/other/files.bbs")
    check("GAMMA.ZIP" not in soft and "ALPHA.ZIP" in soft and "BETA.ZIP" in soft, "the source list lost it:\n" + soft)
    check("GAMMA.ZIP    Третий файл\r\n" in other and "OMEGA.ZIP" in other, "the target list has it:\n" + other)
    home.close()


def test_delete_a_file():
    print("-- delete an entry with its file")
    home = node()
    with Screen(home.path) as screen:
        if past_about(screen) and open_browser(screen, 0):
            # ALPHA.ZIP, Delete; the second check box deletes the file too;
            # OK, then Yes to text 208.
            screen.keys(*(["Tab"] * tabs_to("AREA_PANE", 202)), "Space")
            box = screen.wait_for("Удалить файл с диска", 10)
            if check(box is not None, "Delete opens its dialog", screen.text()):
                screen.keys("Down", "Space", "Enter")
                sure = screen.wait_for(catalogue_text(208, "ALPHA.ZIP")[:20], 10)
                check(sure is not None, "deleting the file is asked again (text 208)", screen.text())
                screen.keys("Д")
            screen.keys("Escape")
            question = screen.wait_for(catalogue_text(214)[:20], 10)
            check(question is not None, "closing asks whether to save the list", screen.text())
            screen.keys("Д")
            screen.wait_for(lambda s: "Описание" not in s, 5)
        leave(screen, "delete")
    check(not home.exists("files/soft/ALPHA.ZIP"), "the file is gone from the directory")
    listing = home.read("files/soft/files.bbs")
    check("ALPHA.ZIP" not in listing and "BETA.ZIP" in listing and "GAMMA.ZIP" in listing,
          "the list lost only its entry:\n" + listing)
    home.close()


if __name__ == "__main__":
    run_steps({
        "edit": test_edit_a_description,
        "move": test_move_a_file,
        "delete": test_delete_a_file,
    })
