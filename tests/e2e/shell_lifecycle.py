"""arbolet's run from start to exit: help, resource file, busy flag, batch
run without modes, command-line errors, configuration errors."""

import os
import shutil
import time

from arbolet_home import BIN_DIR, ArboletHome, check

BANNER = "\n\r■ Arbolet Version 2.20 [Linux]"
HELP = """* Build 3 compiled at 25-Feb-03 16:54:26

Параметры командной строки:

GEN     - Новая форма "-DO" ;-)
TIC     - Тоссинг тиков
HATCH   - Выпуск файла в эху (его импортирует следующий TIC):
          HATCH <файл> <эха> [-DESC=строка]... [-REPLACES=имя] [-MAGIC=имя]
AFIX    - Менеджер подписки файлэхопроцессора
FIND    - Финдер

Применительно к "GEN" можно указывать следующие опции:

-NOREP    - Запрет генерации отчетов
-NOSCAN   - Запрет сканирования файловых областей
-FORCE    - Принудительно выдернуть из архивов описатели, если они там есть
-UPDATE   - То же, что и "-FORCE", только если файл еще не описан
-READONLY - Запрет модификации files.bbs

INIT    - Создать файл настройки по умолчанию, если его нет

Запуск без параметров - интерактивный режим.
"""
LEAK_ZERO = "\n\r■ Arbolet done; memory leak = 0 bytes\n"
CONFIG = "[Files.Bbs]\r\nSorted Yes ; kept as written\r\n[FileList]\r\nScanNewFiles Yes\r\n"


def banner_line(out):
    first = out.split("\n")[1]
    return "\n" + first


def test_help():
    with ArboletHome() as home:
        for word in ("/?", "-?", "x?y"):
            r = home.run(word, "GEN")
            check(r.returncode == 0, "help exits with 0")
            check(r.out.startswith(BANNER), "banner first: %r" % r.out[:60])
            check(r.out.endswith("\n" + HELP), "help text exactly:\n" + r.out)
            check(not home.exists("Arbolet.Bsy"), "no busy flag after help")
            check(not home.exists("arbolet.Log"), "no log after help")


def test_missing_resource_file():
    with ArboletHome(resources=False) as home:
        home.write("arbolet.Cfg", CONFIG)
        r = home.run("-NOSCAN")
        check(r.returncode == 2, "exit 2 without a resource file, got %d" % r.returncode)
        check(r.out.startswith(BANNER), "banner printed")
        check("! Fatal error: can't open resource file\n" in r.out, "fatal text: %r" % r.out)
        check("memory leak" not in r.out, "no leak report")
        check(not home.exists("Arbolet.Bsy") and not home.exists("arbolet.Log"), "no flag, no log")


def test_batch_run_without_modes():
    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        before = home.read_bytes("arbolet.Cfg")
        r = home.run("-NOSCAN")
        check(r.returncode == 0, "exit 0, got %d: %s" % (r.returncode, r.err))
        check(r.out.startswith(BANNER) and r.out.endswith(LEAK_ZERO), "banner and leak 0: %r" % r.out)
        check(home.read_bytes("arbolet.Cfg") == before, "configuration left byte-identical")
        check(not home.exists("Arbolet.Bsy"), "busy flag removed")
        log = home.read("arbolet.Log")
        check(log.startswith("\r\n" + "░" * 10 + " Date: "), "opening block: %r" % log[:40])
        lines = log.split("\r\n")
        check(len(lines[1]) == 70 and lines[1].endswith("░"), "date line of 70 characters")
        check(lines[2] == "" and lines[3] == "\x04 Arbolet 2.20 [Linux] started", "version line: %r" % lines[3])
        check(lines[4].startswith("* ") and lines[4].endswith(home.file("arbolet.Cfg")), "reading line")
        check(lines[5].startswith(" Arbolet finished at ") and lines[6] == "", "closing line: %r" % lines[5:])


def test_unknown_word_refuses_the_batch_run():
    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        r = home.run("GEN", "-FOO")
        check(r.returncode == 2, "exit 2, got %d" % r.returncode)
        check(r.err.count("\n") == 1 and "Ошибка в командной строке" in r.err and "-FOO" in r.err,
              "the real cause in one line on stderr: %r" % r.err)
        errors = [l for l in home.log_lines() if l.startswith("! ")]
        check(any("-FOO" in l for l in errors), "text 501 with 750 at level 5: %r" % errors)
        check(not home.exists("Arbolet.Bsy"), "busy flag removed")


def test_configuration_error_refuses_the_batch_run():
    with ArboletHome() as home:
        home.write("arbolet.Cfg", "[Files.Bbs]\r\nSorted perhaps\r\n")
        r = home.run("-NOSCAN")
        check(r.returncode == 2, "exit 2, got %d" % r.returncode)
        check(r.err.count("\n") == 1 and "При загрузке были ошибки" in r.err and home.file("arbolet.Log") in r.err,
              "the cause and the log's name in one line on stderr: %r" % r.err)
        lines = home.log_lines()
        error = [i for i, l in enumerate(lines) if l.startswith("! " + home.file("arbolet.Cfg") + " (2) ")]
        check(error and lines[error[0] + 1] == "> Sorted perhaps", "line error with its line: %r" % lines)
        info = [l for l in lines[error[0] + 2:] if l.startswith("* ")]
        check(info, "text 504 logged after the error: %r" % lines)


def age(path, seconds):
    t = time.time() - seconds
    os.utime(path, (t, t))


def test_busy_flag():
    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        flag = home.write("Arbolet.Bsy", "")
        age(flag, 31 * 60)
        start = time.time()
        r = home.run("-NOSCAN")
        check(r.returncode == 0 and time.time() - start < 10, "stale flag replaced at once")
        check(not home.exists("Arbolet.Bsy") and home.exists("arbolet.Log"), "run went through")

    with ArboletHome() as home:
        home.write("arbolet.Cfg", CONFIG)
        flag = home.write("Arbolet.Bsy", "")
        age(flag, 29 * 60)
        start = time.time()
        r = home.run("-NOSCAN")
        waited = time.time() - start
        check(r.returncode == 2, "exit 2 after giving up, got %d" % r.returncode)
        check(28 <= waited < 60, "waited about 30 seconds, not %.1f" % waited)
        check(r.out.startswith(BANNER) and r.out.endswith(LEAK_ZERO) and r.out.count("\n") == 4,
              "only banner and leak report: %r" % r.out)
        check(r.err.count("\n") == 1 and flag in r.err and "запуск пропущен" in r.err,
              "why the run was skipped, on stderr: %r" % r.err)
        check(home.exists("Arbolet.Bsy") and not home.exists("arbolet.Log"), "flag kept, nothing logged")


def test_missing_configuration():
    with ArboletHome() as home:
        r = home.run("GEN")
        check(r.returncode == 2, "no configuration and nobody to ask: exit 2, got %d" % r.returncode)
        check(r.err.count("\n") == 1 and home.file("arbolet.Cfg") in r.err and "arbolet INIT" in r.err,
              "where the configuration was looked for and how to make one: %r" % r.err)
        check(not home.exists("arbolet.Cfg") and not home.exists("Arbolet.Bsy"), "nothing created, flag removed")

    with ArboletHome() as home:
        for script in ("AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"):
            shutil.copy(os.path.join(BIN_DIR, script), home.path)
        r = home.run("init")
        check(r.returncode == 0, "INIT writes the default configuration: exit %d, %r" % (r.returncode, r.err))
        written = home.read_bytes("arbolet.Cfg")
        check(b"[FileList]" in written, "a full default configuration")
        check(any(home.file("arbolet.Cfg") in l for l in home.log_lines()), "the new file is logged")
        r = home.run("INIT")
        check(r.returncode == 0 and home.read_bytes("arbolet.Cfg") == written,
              "a second INIT leaves the configuration as it is: %d %r" % (r.returncode, r.err))
        r = home.run("GEN")
        check(r.returncode == 0 and r.err == "", "GEN on the default configuration: exit %d, %r" % (r.returncode, r.err))
        check(not [l for l in home.log_lines() if l.startswith(("! ", "? "))], "no warning or error: %r" % home.log_lines())


if __name__ == "__main__":
    test_help()
    test_missing_resource_file()
    test_batch_run_without_modes()
    test_unknown_word_refuses_the_batch_run()
    test_configuration_error_refuses_the_batch_run()
    test_missing_configuration()
    test_busy_flag()
    print("OK")
