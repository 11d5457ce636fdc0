#!/usr/bin/env python3
"""The setup dialogs on a real terminal (tmux), with the disk checked after
Alt-X: the node's address changed in the FidoNet settings is in arbolet.Cfg;
a link added and another deleted are in arbolet.Cfg, and the deleted one's
subscriptions are gone from FileArea.Ctl; the links dialog's Import opens
the link import; leaving layout 2 for layout 0
rewrites every files.bbs with a backup of the old one; quitting with No
after changes leaves both files byte for byte as they were.
"""

import os
import shutil

from arbolet_home import BIN_DIR
from gen_support import GenHome, catalogue_text, parse_area_control_file
from tmux_screen import Screen
from ui_checks import check, past_about, plain, run_steps


YES = "Д"
NO = "Н"


class SetupHome(GenHome):
    """A program directory with two links, an echo subscribed by both, and
    two areas whose lists are in layout 2."""

    def __init__(self):
        super().__init__()
        shutil.copy(os.path.join(BIN_DIR, "arbolet.hlp"), self.path)
        self.keys["Files.Bbs"]["Formatting"] = "2"
        self.keys["Files.Bbs"]["BAK_Level"] = "1"
        self.lists["Links"] = ["2:5020/10, 'ten', Crash, Notify", "2:5020/20, 'twenty', Hold"]
        self.lists_text = {}
        for name in ("one", "two"):
            directory = self.file("files", name)
            self.add_area(name.capitalize(), [directory], os.path.join(directory, "files.bbs"))
            text = ('"A%s FILE.TXT" Описание файла %s\r\n>вторая строка\r\n'
                    'PLAIN.TXT Просто файл\r\n' % (name.upper(), name))
            with open(os.path.join(directory, "files.bbs"), "wb") as f:
                f.write(text.encode("cp866"))
            self.lists_text[name] = text
        self.write_config()
        self.write_area_control_file()
        echo = (";\r\n;#[FileEcho]\r\n;#EchoTag            'ONE'\r\n;#Area                'One'\r\n"
                ";#Uplink             2:5020/10\r\n;#Downlink           2:5020/20 2:5020/10\r\n")
        with open(self.file("FileArea.Ctl"), "ab") as f:
            f.write(echo.encode("cp866"))

    def list_path(self, name, extension="bbs"):
        return self.file("files", name, "files." + extension)


def open_dialog(screen, rights, downs, title):
    screen.keys("F10", *(["Right"] * rights), *(["Down"] * downs), "Enter")
    return check(screen.wait_for(" %s " % title, 10) is not None, "the dialog %s opens" % title, screen.text())


def answer(screen, number, key, what, *args):
    """Waits for the question of catalogue text `number` and answers it."""
    text = plain(catalogue_text(number, *args))
    shown = screen.wait_for(lambda s: text[:30] in s.replace("\n", " "), 15)
    if check(shown is not None, what + ": the question %d" % number, screen.text()):
        screen.keys(key)


def quit_saving(screen, base_changed, what):
    screen.keys("M-x")
    if base_changed:
        answer(screen, 825, YES, what)
    answer(screen, 500, YES, what)
    code = screen.exit_code()
    check(code == 0, what + ": Alt-X ends with exit code 0, got %r" % code, screen.text())


def read_config(home):
    return home.read_bytes("arbolet.Cfg").decode("cp866")


def test_the_node_address():
    print("-- the node's address in SETUP_FTN")
    home = SetupHome()
    with Screen(home.path) as screen:
        if past_about(screen) and open_dialog(screen, 2, 0, "Адреса и почта"):
            screen.keys("C-y")
            screen.type("2:5020/77")
            screen.keys("Enter")
            screen.wait_for(lambda s: " Адреса и почта " not in s, 5)
            quit_saving(screen, False, "SETUP_FTN")
    config = read_config(home)
    check("PrimaryAddr      2:5020/77\r\n" in config, "arbolet.Cfg holds the new address", config)
    check("2:5020/10.0, 'ten', Crash, Notify" in config or "2:5020/10, 'ten', Crash, Notify" in config,
          "the links are still there", config)
    home.close()


def test_links():
    print("-- a link added and another deleted")
    home = SetupHome()
    with Screen(home.path) as screen:
        if past_about(screen) and open_dialog(screen, 1, 2, "Линки"):
            # Address and password of the new link, then Tab through the
            # flags, the flavour and Apply to Add.
            screen.keys("Tab", "C-y")
            screen.type("2:5020/30")
            screen.keys("Tab", "C-y")
            screen.type("thirty")
            screen.keys("Tab", "Tab", "Tab", "Tab", "Space")
            added = screen.wait_for("2:5020/30", 5)
            check(added is not None, "the new link is in the list", screen.text())
            # Back to the list: its first link, then the second one, deleted.
            screen.keys("BTab", "BTab", "BTab", "BTab", "BTab", "BTab", "Home", "Down", "DC")
            answer(screen, 655, YES, "deleting 2:5020/20", "2:5020/20")
            gone = screen.wait_for(lambda s: "2:5020/20" not in s, 5)
            check(gone is not None, "the deleted link leaves the list", screen.text())
            screen.keys("Escape")
            screen.wait_for(lambda s: " Линки " not in s, 5)
            quit_saving(screen, True, "links")
    config = read_config(home)
    # The fields showed the focused link when the address and password were
    # typed, so the new link has its flavour and flags.
    check("2:5020/30, 'thirty', Crash, Notify" in config, "arbolet.Cfg holds the added link", config)
    check("2:5020/20" not in config, "arbolet.Cfg no longer holds the deleted link", config)
    areas = home.read_bytes("FileArea.Ctl").decode("cp866")
    # Addresses are written relative to the node's, 2:5020/1.
    subscriptions = [line.split()[1:] for line in areas.split("\r\n") if line.startswith((";#Uplink", ";#Downlink"))]
    check(subscriptions == [["10"], ["10"]], "FileArea.Ctl keeps /10 and no longer subscribes /20", areas)
    home.close()


def test_the_layout_rewrite():
    print("-- Formatting from 2 to 0 with the rewrite")
    home = SetupHome()
    with Screen(home.path) as screen:
        if past_about(screen) and open_dialog(screen, 2, 1, "Списки описаний"):
            # The layout buttons: from 2 up to 0.
            screen.keys("Tab", "Up", "Up", "Enter")
            answer(screen, 615, YES, "the rewrite")
            screen.wait_for(lambda s: " Списки описаний " not in s, 10)
            quit_saving(screen, False, "the rewrite")
    config = read_config(home)
    check("Formatting       0\r\n" in config, "arbolet.Cfg holds Formatting 0", config)
    for name in ("one", "two"):
        data = open(home.list_path(name), "rb").read().decode("cp866")
        expected = ('"A%s FILE.TXT" Описание файла %s\r\n             вторая строка\r\n'
                    'PLAIN.TXT    Просто файл\r\n' % (name.upper(), name))
        check(data == expected, "files.bbs of %s is in layout 0" % name, repr(data))
        backup = home.list_path(name, "BA1")
        check(os.path.exists(backup) and open(backup, "rb").read().decode("cp866") == home.lists_text[name],
              "the old files.bbs of %s is its backup" % name)
    home.close()


def test_the_link_import():
    print("-- the links dialog's import")
    home = SetupHome()
    with Screen(home.path) as screen:
        if past_about(screen) and open_dialog(screen, 1, 2, "Линки"):
            # From the list through the fields and Apply, Add, Delete to Import.
            screen.keys(*(["Tab"] * 8), "Space")
            shown = screen.wait_for(" Импорт линков ", 10)
            check(shown is not None, "Import opens the link import", screen.text())
            screen.keys("Escape")
            back = screen.wait_for(lambda s: " Импорт линков " not in s and " Линки " in s, 5)
            check(back is not None, "Esc goes back to the links", screen.text())
            screen.keys("Escape")
        screen.keys("M-x")
        check(screen.exit_code() == 0, "Alt-X after the import", screen.text())
    home.close()


def test_no_keeps_the_files():
    print("-- quitting with No after changes")
    home = SetupHome()
    config_before = home.read_bytes("arbolet.Cfg")
    areas_before = home.read_bytes("FileArea.Ctl")
    with Screen(home.path) as screen:
        if past_about(screen) and open_dialog(screen, 2, 0, "Адреса и почта"):
            screen.keys("C-y")
            screen.type("2:5020/99")
            screen.keys("Enter")
            screen.wait_for(lambda s: " Адреса и почта " not in s, 5)
            if open_dialog(screen, 1, 2, "Линки"):
                screen.keys("DC")
                answer(screen, 655, YES, "deleting 2:5020/10", "2:5020/10")
                screen.keys("Escape")
            screen.keys("M-x")
            answer(screen, 825, NO, "the area base")
            answer(screen, 500, NO, "the configuration")
            code = screen.exit_code()
            check(code == 0, "No ends with exit code 0, got %r" % code, screen.text())
    check(home.read_bytes("arbolet.Cfg") == config_before, "arbolet.Cfg is byte for byte as it was")
    check(home.read_bytes("FileArea.Ctl") == areas_before, "FileArea.Ctl is byte for byte as it was")
    home.close()


if __name__ == "__main__":
    run_steps({
        "ftn": test_the_node_address,
        "links": test_links,
        "rewrite": test_the_layout_rewrite,
        "import": test_the_link_import,
        "no": test_no_keeps_the_files,
    })
