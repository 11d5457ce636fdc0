#!/usr/bin/env python3
"""The interactive mode on a real terminal (tmux): the About window, the
menu, every menu command, help and its guard, GEN from the menu, Alt-X, the
questions of a missing configuration and of a held busy flag, a resized
terminal; at 80x25 and 132x43, in UTF-8 and (through luit) in KOI8-R.
Screens are read with tmux capture-pane.
"""

import os
import re
import shutil
import stat
import time

from arbolet_home import BIN_DIR
from gen_support import GenHome, catalogue_text
from peers import Peers
from tmux_screen import Screen, koi8_locale
from ui_checks import check, plain, run_steps

SOURCE_DIR = os.environ.get("ARBOLET_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
# The commands of the setup dialogs (tested in ui_setup.py).
SETUP_COMMANDS = (190, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 314, 315, 317, 322, 324)


def main_menu():
    """The titles of MAIN_MENU with their items: (text, command) or None for
    a separator, read from the resource source."""
    titles = []
    inside = False
    with open(os.path.join(SOURCE_DIR, "resources", "arbolet.res.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if re.fullmatch(r"\[[A-Z0-9_]+\]", line):
                inside = line == "[MAIN_MENU]"
                continue
            if not inside:
                continue
            words = line.split()
            if not words:
                continue
            if words[0] == "menu":
                titles.append((plain(re.search(r'"([^"]*)"', line).group(1)), []))
            elif words[0] == "item":
                text = plain(re.search(r'"([^"]*)"', line).group(1))
                command = int(re.search(r"command=(\d+)", line).group(1))
                titles[-1][1].append((text, command))
            elif words[0] == "separator":
                titles[-1][1].append(None)
    return titles


def home_with_config():
    home = GenHome()
    shutil.copy(os.path.join(BIN_DIR, "arbolet.hlp"), home.path)
    home.write_config()
    home.write_area_control_file()
    return home


def start_past_about(screen):
    about = screen.wait_for("Arbolet 2.20/[Linux]")
    if not check(about is not None, "the About window shows the banner", screen.text()):
        return False
    check("Running under Linux, ver " in about, "the About window names the system", about)
    screen.keys("Space")
    closed = screen.wait_for(lambda s: "Arbolet 2.20/[Linux]" not in s, 5)
    return check(closed is not None, "a key closes the About window", screen.text())


def test_the_main_flow(width, height, charset, koi8, luit):
    """About, F10, F1 twice, Esc, Alt-X, on one size and character set."""
    what = "%dx%d %s" % (width, height, charset)
    print("--", what)
    home = home_with_config()
    with Screen(home.path, width=width, height=height, charset=charset, koi8_path=koi8, luit=luit) as screen:
        if not start_past_about(screen):
            return
        rows = screen.rows()
        check(rows[0].startswith("  Файл  Области  Настройка  Списки  Окно  Помощь"),
              what + ": the menu bar on the top row", rows[0])
        check(rows[height - 1].startswith(" F1 Помощь  F10 Меню  Alt-X Выход"),
              what + ": the status line on the bottom row", rows[height - 1])
        check(rows[5].count("░") > width // 2, what + ": the desktop pattern", rows[5])
        screen.keys("F10")
        menu = screen.wait_for("Создать списки файлов  F9")
        if check(menu is not None, what + ": F10 drops the first menu", screen.text()):
            check("┌" in menu and "└" in menu and "Выход" in menu, what + ": the menu box is drawn", menu)
        screen.keys("Escape")
        screen.wait_for(lambda s: "Создать списки файлов" not in s, 5)
        screen.keys("F1")
        help_screen = screen.wait_for("Разделы помощи")
        if check(help_screen is not None, what + ": F1 shows help", screen.text()):
            check(" Помощь " in help_screen, what + ": the help window's title", help_screen)
            screen.keys("F1")
            again = screen.settle()
            check(again == help_screen, what + ": a second F1 opens no second help window", again)
            screen.keys("Escape")
            gone = screen.wait_for(lambda s: "Разделы помощи" not in s, 5)
            check(gone is not None, what + ": one Esc closes the only help window", screen.text())
        screen.keys("M-x")
        code = screen.exit_code()
        check(code == 0, what + ": Alt-X quits with exit code 0, got %r" % code, screen.text())
        check("memory leak = 0 bytes" in screen.text(), what + ": the leak report after the screen", screen.text())
    home.close()


def test_every_menu_command(koi8, luit):
    print("-- every menu command")
    home = home_with_config()
    marker = os.path.join(home.path, "shell-ran")
    shell = os.path.join(home.path, "shell.sh")
    with open(shell, "w") as f:
        f.write("#!/bin/sh\ntouch %s\n" % marker)
    os.chmod(shell, stat.S_IRWXU)
    with Screen(home.path, extra_env={"SHELL": shell}) as screen:
        if not start_past_about(screen):
            return
        # The screen with no window open, as each command leaves it.
        desktop = screen.settle()
        for rights, (title, items) in enumerate(main_menu()):
            downs = 0
            for item in items:
                if item is None:
                    continue
                text, command = item
                path = ["F10", *(["Right"] * rights), *(["Down"] * downs)]
                downs += 1
                what = "%s / %s (%d)" % (title, text, command)
                if command in (1, 319):
                    # Exit and GEN have tests of their own.
                    continue
                screen.keys(*path, "Enter")
                if command == 320:
                    ok = screen.wait_for("Разделы помощи", 10)
                    check(ok is not None, what + " shows the help contents", screen.text())
                    screen.keys("Escape")
                elif command == 321:
                    ok = screen.wait_for("Arbolet 2.20/[Linux]", 10)
                    check(ok is not None, what + " shows the About window", screen.text())
                    screen.keys("Space")
                elif command == 36:
                    ok = screen.wait_for(lambda s: os.path.exists(marker), 10)
                    check(ok is not None, what + " runs the shell", screen.text())
                    back = screen.wait_for("Alt-X Выход", 10)
                    check(back is not None, what + ": the screen comes back after the shell", screen.text())
                elif command == 318:
                    ok = screen.wait_for("Выпуск файла в эху", 10)
                    check(ok is not None, what + " opens the hatch dialog", screen.text())
                    screen.keys("Escape")
                    screen.wait_for(lambda s: "Выпуск файла в эху" not in s, 5)
                elif command in (313, 316):
                    # The lists of areas and echoes have tests of their own
                    # (ui_editors.py); here they open and close.
                    ok = screen.wait_for("Импорт", 10)
                    check(ok is not None, what + " opens its list", screen.text())
                    screen.keys("Escape")
                    screen.wait_for(lambda s: "Импорт" not in s, 5)
                elif command in SETUP_COMMANDS:
                    # The setup dialogs: each opens, and Esc closes it.
                    after = screen.settle()
                    check(after != desktop, what + " opens its dialog", after)
                    screen.keys("Escape")
                elif command in (25, 26, 7, 4):
                    # Without windows there is nothing to do: a disabled
                    # item leaves its menu open, Esc closes it.
                    if screen.settle() != desktop:
                        screen.keys("Escape")
                    after = screen.wait_for(lambda s: s == desktop, 5)
                    check(after is not None, what + " leaves the desktop as it was", screen.text())
                else:
                    check(False, what + ": a menu command that this test does not know")
                screen.wait_for(lambda s: s == desktop, 5)
        screen.keys("M-x")
        # The string-list editors mark the configuration changed.
        if screen.wait_for(catalogue_text(500), 5) is not None:
            screen.keys("Н")
        check(screen.exit_code() == 0, "Alt-X after every command", screen.text())
    home.close()


def test_gen_from_the_menu():
    print("-- GEN from the menu")
    home = home_with_config()
    area = home.file("files", "one")
    home.add_area("One", [area], os.path.join(area, "files.bbs"))
    with open(os.path.join(area, "files.bbs"), "wb") as f:
        f.write("HELLO.TXT    Привет из области\r\n".encode("cp866"))
    with open(os.path.join(area, "HELLO.TXT"), "w") as f:
        f.write("hello\n")
    home.write_config()
    home.write_area_control_file()
    with Screen(home.path) as screen:
        if not start_past_about(screen):
            return
        screen.keys("F10", "Enter")
        done = screen.wait_for(catalogue_text(1231), 60)
        check(done is not None, "GEN from the menu ends with its box", screen.text())
        screen.keys("Enter")
        check(os.path.exists(home.file("AllFiles.Txt")), "GEN from the menu writes the all-files list")
        if os.path.exists(home.file("AllFiles.Txt")):
            listing = home.read_bytes("AllFiles.Txt").decode("cp866")
            check("HELLO.TXT" in listing, "the list names the area's file", listing)
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after GEN", screen.text())
    home.close()


def test_the_missing_configuration_question():
    print("-- the missing configuration")
    home = GenHome()
    with Screen(home.path) as screen:
        box = screen.wait_for(catalogue_text(502)[:24], 20)
        if check(box is not None, "a missing configuration is asked for on the screen", screen.text()):
            check(plain(catalogue_text(1204)) in box and plain(catalogue_text(1205)) in box, "with Yes and No", box)
        screen.keys("Н")
        code = screen.exit_code()
        check(code == 2, "No ends the run with exit code 2, got %r" % code, screen.text())
        check(catalogue_text(503) in screen.text(), "the reason on standard error after the screen", screen.text())
        check(not home.exists("arbolet.Cfg"), "No creates no configuration")
    with Screen(home.path) as screen:
        screen.wait_for(catalogue_text(502)[:24], 20)
        screen.keys("Д")
        check(start_past_about(screen), "Yes goes on to the interactive run")
        check(home.exists("arbolet.Cfg"), "Yes creates the configuration")
        before = home.read_bytes("arbolet.Cfg")
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after creating the configuration", screen.text())
        check(home.read_bytes("arbolet.Cfg") == before, "an unchanged configuration is not written again")
    home.close()


def test_the_busy_flag_wait():
    print("-- the busy flag")
    home = home_with_config()
    flag = home.file("Arbolet.Bsy")
    open(flag, "w").close()
    with Screen(home.path) as screen:
        first = screen.wait_for(plain(catalogue_text(703)), 20)
        if check(first is not None, "a held flag shows the wait box", screen.text()):
            check(catalogue_text(700) in first and plain(catalogue_text(704)) in first, "its title and buttons", first)
            time.sleep(3)
            later = screen.text()
            check(later.count("█") > first.count("█"), "the bar grows while the box waits", later)
            check(catalogue_text(706)[:30] in later, "the status box under the wait box", later)
        screen.keys("Escape")
        code = screen.exit_code()
        check(code == 2, "giving up ends with exit code 2, got %r" % code, screen.text())
        check(catalogue_text(707, flag)[:40] in screen.text(), "the reason on standard error", screen.text())
        check(os.path.exists(flag), "giving up leaves the flag")
    with Screen(home.path) as screen:
        screen.wait_for(plain(catalogue_text(703)), 20)
        screen.keys("у")
        check(start_past_about(screen), "deleting the flag goes on to the run")
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after deleting the flag", screen.text())
        check(not os.path.exists(flag), "the run removes its own flag at the end")
    home.close()


def test_a_resized_terminal():
    print("-- a resized terminal")
    home = home_with_config()
    with Screen(home.path, width=80, height=25) as screen:
        if not start_past_about(screen):
            return
        screen.resize(132, 43)
        grown = screen.wait_for(lambda s: len(s.split("\n")) > 42 and s.split("\n")[42].startswith(" F1 Помощь"), 10)
        if check(grown is not None, "the status line moves to the new bottom row", screen.text()):
            check(grown.split("\n")[20].rstrip().endswith("░"), "the desktop fills the new width", grown)
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after the resize", screen.text())
    home.close()


def test_the_koi8_screens(peers):
    if peers.skip("the KOI8-R screens (through luit)", "luit", "localedef"):
        return
    koi8 = koi8_locale()
    if check(koi8 is not None, "localedef makes a KOI8-R locale"):
        test_the_main_flow(80, 25, "KOI8-R", koi8, peers.find("luit"))
        test_the_main_flow(132, 43, "KOI8-R", koi8, peers.find("luit"))
        shutil.rmtree(koi8, ignore_errors=True)


if __name__ == "__main__":
    peers = Peers()
    run_steps({
        "utf8": lambda: (test_the_main_flow(80, 25, "UTF-8", None, None),
                         test_the_main_flow(132, 43, "UTF-8", None, None)),
        "koi8": lambda: test_the_koi8_screens(peers),
        "menu": lambda: test_every_menu_command(None, None),
        "gen": test_gen_from_the_menu,
        "config": test_the_missing_configuration_question,
        "busy": test_the_busy_flag_wait,
        "resize": test_a_resized_terminal,
    }, peers)
