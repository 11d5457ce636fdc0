#!/usr/bin/env python3
"""The area and echo editors on a real terminal (tmux): a file area added
in the list of areas, an area edited and the save question answered No, an
echo added with its host area, uplink and downlinks; after Alt-X the area
control file on disk is read back.
"""

import os
import shutil

from arbolet_home import BIN_DIR
from gen_support import GenHome, catalogue_text, parse_area_control_file
from tmux_screen import Screen
from ui_checks import check, past_about, plain, run_steps



def echo_records(data):
    """[{key: [values]}] of the [FileEcho] records of the area control file,
    in file order (parse_area_control_file reads the [FileArea] ones and
    leaves these out)."""
    echoes = []
    record = None
    for line in data.decode("cp866").split("\r\n"):
        prepared = (line[2:] if line.startswith(";#") else line).split(";", 1)[0].strip()
        if prepared.lower() in ("[filearea]", "[fileecho]"):
            record = {} if prepared.lower() == "[fileecho]" else None
            if record is not None:
                echoes.append(record)
        elif prepared and record is not None:
            key, _, value = prepared.partition(" ")
            record.setdefault(key, []).append(value.strip())
    return echoes


def unquoted(value):
    return value[1:-1].replace("''", "'") if value.startswith("'") else value


def home_with_areas(links=()):
    home = GenHome()
    shutil.copy(os.path.join(BIN_DIR, "arbolet.hlp"), home.path)
    for name in ("One", "Two"):
        directory = home.file("files", name.lower())
        home.add_area(name, [directory], os.path.join(directory, "files.bbs"))
    if links:
        home.lists["Links"] = ["%s, 'pw'" % link for link in links]
    home.write_config()
    home.write_area_control_file()
    return home


def open_list(screen, downs, expect):
    screen.keys("F10", "Right", *(["Down"] * downs), "Enter")
    shown = screen.wait_for(lambda s: "Импорт" in s and expect in s, 10)
    return check(shown is not None, "the list opens showing " + expect, screen.text())


def quit_answering(screen, key):
    """Alt-X, the save question of the area base, the answer; the exit code."""
    screen.keys("M-x")
    question = screen.wait_for(catalogue_text(825)[:30], 10)
    if not check(question is not None, "Alt-X asks whether to save the areas", screen.text()):
        return None
    screen.keys(key)
    return screen.exit_code()


def test_add_an_area():
    print("-- add a file area")
    home = home_with_areas()
    with Screen(home.path) as screen:
        if not (past_about(screen) and open_list(screen, 0, "One")):
            return
        screen.keys("Down", "IC")
        dialog = screen.wait_for(plain(catalogue_text(217)), 10)
        if not check(dialog is not None, "Ins opens the new area's dialog", screen.text()):
            return
        screen.keys("C-y")
        screen.type("Added area")
        screen.keys("Enter")
        listed = screen.wait_for(lambda s: "Added area" in s and "Импорт" in s and "Отмена" not in s, 10)
        check(listed is not None, "OK puts the new area in the list", screen.text())
        screen.keys("Escape")
        code = quit_answering(screen, "Enter")
        check(code == 0, "Alt-X and Yes end with exit code 0, got %r" % code, screen.text())
    areas = parse_area_control_file(home.read_bytes("FileArea.Ctl"))
    names = [unquoted(a["Name"][0]) for a in areas]
    check(names == ["One", "Added area", "Two"], "the new area stands before the focused one: %r" % names)
    if len(areas) == 3:
        added = areas[1]
        files = home.file("files") + "/"
        check(added.get("DLPath") == [files], "its directory is the one above Two's list's: %r" % added)
        check(added.get("FileList") == [files + "files.bbs"], "its list in that directory: %r" % added)
        check(added.get("ULPath") == [files], "its upload directory: %r" % added)
    home.close()


def test_edit_an_area_and_answer_no():
    print("-- edit an area, answer No")
    home = home_with_areas()
    before = home.read_bytes("FileArea.Ctl")
    with Screen(home.path) as screen:
        if not (past_about(screen) and open_list(screen, 0, "One")):
            return
        screen.keys("Enter")
        if not check(screen.wait_for("Отмена", 10) is not None, "Enter edits the area", screen.text()):
            return
        screen.keys("C-y")
        screen.type("Renamed")
        screen.keys("Enter")
        listed = screen.wait_for(lambda s: "Renamed" in s and "Отмена" not in s, 10)
        check(listed is not None, "the list shows the new name", screen.text())
        screen.keys("Escape")
        code = quit_answering(screen, plain(catalogue_text(1205))[0])
        check(code == 0, "Alt-X and No end with exit code 0, got %r" % code, screen.text())
    check(home.read_bytes("FileArea.Ctl") == before, "No leaves the area control file as it was")
    home.close()


def test_add_an_echo():
    print("-- add an echo with a host area, an uplink and two downlinks")
    home = home_with_areas(links=("2:5020/10", "2:5020/20", "2:5020/30"))
    with Screen(home.path) as screen:
        if not (past_about(screen) and open_list(screen, 1, catalogue_text(1208))):
            return
        screen.keys("IC")
        if not check(screen.wait_for(catalogue_text(256), 10) is not None, "Ins opens the new echo", screen.text()):
            return
        screen.keys("C-y")
        screen.type("MYECHO")
        # Tab order: tag, checks, state, Uplinks, Downlinks, Hooks, Area.
        screen.keys(*(["Tab"] * 6), "Space")
        picker = screen.wait_for(lambda s: "Two" in s and "One" in s, 10)
        if not check(picker is not None, "the Area button shows the areas", screen.text()):
            return
        screen.keys("Down", "Enter")
        host = screen.wait_for(lambda s: "Two" in s and "One" not in s, 10)
        check(host is not None, "the echo dialog names the host area", screen.text())
        # Area, OK, Cancel, tag, checks, state, Uplinks.
        screen.keys(*(["Tab"] * 6), "Space")
        links = screen.wait_for("2:5020/30", 10)
        if not check(links is not None, "Uplinks shows the links", screen.text()):
            return
        screen.keys("Space", "Enter")
        screen.wait_for(lambda s: "2:5020/30" not in s, 10)
        screen.keys("Tab", "Space")
        screen.wait_for("2:5020/30", 10)
        screen.keys("Down", "Space", "Space", "Enter")
        screen.wait_for(lambda s: "2:5020/30" not in s, 10)
        # A focused button is the default one: Downlinks, Hooks, Area, OK.
        screen.keys("Tab", "Tab", "Tab", "Space")
        listed = screen.wait_for(lambda s: "MYECHO" in s and "Отмена" not in s, 10)
        check(listed is not None, "OK puts the echo in the list", screen.text())
        screen.keys("Escape")
        code = quit_answering(screen, "Enter")
        check(code == 0, "Alt-X and Yes end with exit code 0, got %r" % code, screen.text())
    echoes = echo_records(home.read_bytes("FileArea.Ctl"))
    if check(len(echoes) == 1, "one echo in the file: %r" % echoes):
        echo = echoes[0]
        check(echo.get("EchoTag") == ["'MYECHO'"], "its tag: %r" % echo)
        check(echo.get("Area") == ["'Two'"], "its host area: %r" % echo)
        check(echo.get("Uplink") == ["10"], "its uplink: %r" % echo)
        check(echo.get("Downlink") == ["20 30"], "its downlinks: %r" % echo)
        check(echo.get("State") == ["Awaiting"], "its state: %r" % echo)
    home.close()


if __name__ == "__main__":
    run_steps({
        "add_area": test_add_an_area,
        "edit_area": test_edit_an_area_and_answer_no,
        "add_echo": test_add_an_echo,
    })
