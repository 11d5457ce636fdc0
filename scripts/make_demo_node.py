#!/usr/bin/env python3
"""Creates a demo node in a program directory: a configuration, an area
control file, and three file areas with real files, as a sysop's node would
have them before its first `arbolet GEN`:

- Программы: an old zip that the list describes already, a new zip with a
  FILE_ID.DIZ (described by the archive library), a new arj with a
  FILE_ID.DIZ (described by the arj archiver) and a new text file (which
  gets the default description);
- Музыка: an old mp3 that the list describes, and a new mp3 (silence made
  by lame, with an ID3v1 tag) that melodex describes;
- Тексты: two described text files, one with a blank in its name, and a new
  one.

The configuration also names a web page of the all-files list, www/index.html,
as a web server's document root would hold it.

Each area's files.bbs is in one of the three layouts of description lists:
fixed columns with indented continuation lines, fixed columns with ">"
continuation lines, and the name followed by one blank (quoted when it
holds blanks). The configuration says Formatting 2, whose reader takes all
three (a description that starts in column 14 is read from there), so the
node reads its old lists whatever program wrote them; GEN writes them all
back in layout 2.

Texts are written in CP866, as the program reads them.

    make_demo_node.py HOME
"""

import os
import subprocess
import sys
import tempfile
import time
import wave
import zipfile

home = os.path.abspath(sys.argv[1])
now = int(time.time())
OLD = now - 40 * 86400


def path(*parts):
    return os.path.join(home, *parts)


def write(name, text, mtime=None):
    target = path(name)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as f:
        f.write(text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp866"))
    if mtime:
        os.utime(target, (mtime, mtime))


def dated(name, mtime):
    os.utime(path(name), (mtime, mtime))


def make_zip(name, members, mtime):
    with zipfile.ZipFile(path(name), "w", zipfile.ZIP_DEFLATED) as z:
        for member, data in members:
            z.writestr(zipfile.ZipInfo(member, date_time=(2003, 2, 25, 16, 54, 26)), data)
    dated(name, mtime)


def diz(*lines):
    return "".join(l + "\r\n" for l in lines).encode("cp866")


def make_arj(name, members, mtime):
    with tempfile.TemporaryDirectory() as work:
        for member, data in members:
            with open(os.path.join(work, member), "wb") as f:
                f.write(data)
        subprocess.run(["arj", "a", "-2d", path(name), *[m for m, _ in members]], cwd=work, check=True,
                       stdout=subprocess.DEVNULL)
    dated(name, mtime)


def make_mp3(name, title, artist, album, year, comment, genre, mtime):
    """A second of silence, encoded by lame with an ID3v1 tag only."""
    with tempfile.TemporaryDirectory() as work:
        wav = os.path.join(work, "silence.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(22050)
            w.writeframes(b"\0\0" * 22050)
        subprocess.run(["lame", "--quiet", "-b", "32", "--id3v1-only", "--tt", title, "--ta", artist,
                        "--tl", album, "--ty", year, "--tc", comment, "--tg", genre, wav, path(name)],
                       check=True)
    dated(name, mtime)


for d in ("fido/inbound", "fido/outbound", "fido/netmail", "fido/tic", "fido/badtic", "fido/pass",
          "files/fileecho", "files/soft", "files/music", "files/texts", "www"):
    os.makedirs(path(d), exist_ok=True)

write("arbolet.Cfg", f"""; Demo node configuration
[System]
FileNameApi      0

[Files.Bbs]
Formatting       2
Sorted           Yes
UseAloneCmt      No
DropMissing      Yes
TouchNew         Yes
KeepOldCmt       No
NewFilesAge      10

[FileList]
ScanNewFiles     Yes
BuildAllList     Yes
BuildNewList     Yes
BuildNewRep      Yes
FileAreaCtl      FileArea.Ctl
AllFilesList     {home}/AllFiles.Txt
NewFilesList     {home}/NewFiles.Txt
FreqDirList      {home}/fido/freq.dir
AllFilesScript   AllFiles.Scr
NewFilesScript   NewFiles.Scr
WebFilesList     {home}/www/index.html

[DIZ]
FILE_ID.DIZ

[Archive]
*.zip unzip -o
*.arj arj x -y

[Fetch]
*.mp3,*.xm,*.mod melodex

[Exclude]
files.bbs
*.bak

[FTN]
PrimaryAddr      2:5020/9999
RobotAddr        2:5020/9999.1
Inbound          {home}/fido/inbound
Outbound         {home}/fido/outbound
Netmail          {home}/fido/netmail

[Poster]
Netmail, Arbolet, 2:5020/9999.1, Sysop, 2:5020/9999, Новые файлы, 'NewRep.Scr'

[FileEcho]
OutTicPath       {home}/fido/tic
BadTicPath       {home}/fido/badtic
Passthrough      {home}/fido/pass
AutoCreate       {home}/files/fileecho
""")

last_scan = time.strftime("%d %b %y  %H:%M:%S", time.localtime(now - 86400))
# The areas: name, directory under files/, group.
AREAS = [("Программы", "soft", "SOFT"), ("Музыка", "music", "MEDIA"), ("Тексты", "texts", "TEXT")]
write("FileArea.Ctl", "".join(f""";
[FileArea]
Name                '{name}'
DLPath              {home}/files/{directory}/
FileList            {home}/files/{directory}/files.bbs
Group               {group}
;#LastScan          '{last_scan}'
""" for name, directory, group in AREAS) + """;
;#[FileEcho]
;#EchoTag           'DEMO.SOFT'
;#Area              'Программы'
;#State             Alive
""")

# Программы: layout 0, fixed columns and indented continuation lines.
make_zip("files/soft/oldtool.zip", [("FILE_ID.DIZ", diz("Описание из архива")), ("oldtool.exe", b"MZ" * 64)], OLD)
make_zip("files/soft/pktview.zip", [
    ("FILE_ID.DIZ", diz("PktView 1.2 - просмотр пакетов FidoNet", "Показывает заголовки и тексты писем",
                        "[freeware]")),
    ("pktview.exe", b"MZ" * 512)], OLD)
make_arj("files/soft/ticker.arj", [
    ("FILE_ID.DIZ", diz("Ticker 0.9 - обработчик TIC-файлов", "для узлов и пойнтов")),
    ("ticker.exe", b"MZ" * 256)], OLD)
write("files/soft/whatsnew.txt", "Что нового на узле.\n", OLD)
write("files/soft/files.bbs", """OLDTOOL.ZIP  Старая утилита для работы с архивами
             Описание написано сисопом и сохраняется
""")

# Музыка: layout 1, fixed columns and ">" continuation lines.
make_mp3("files/music/oldsong.mp3", "Old Song", "Demo Band", "Archive", "1999", "demo", "Rock", OLD)
make_mp3("files/music/silence.mp3", "Silence", "Demo Artist", "Arbolet Demo", "2003", "one second", "Ambient", OLD)
write("files/music/files.bbs", """OLDSONG.MP3  Старая песня
>группа Demo Band, 1999
""")

# Тексты: layout 2, the description one blank after the name.
write("files/texts/readme.txt", "Демонстрационный текстовый файл.\n", OLD)
write("files/texts/long name.txt", "Файл с пробелом в имени.\n", OLD)
write("files/texts/notes.txt", "Заметки.\n", OLD)
write("files/texts/files.bbs", """readme.txt Демонстрационный текст
>вторая строка описания
"long name.txt" Файл с пробелом в имени
""")
