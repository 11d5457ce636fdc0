"""Creates a demo node in a program directory: configuration, area control
file, and file areas with real files. Texts are written in CP866, as the
program reads them."""

import os
import sys

home = sys.argv[1]


def write(name, text):
    path = os.path.join(home, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp866"))


for d in ("fido/inbound", "fido/outbound", "fido/netmail", "fido/tic", "fido/badtic", "fido/pass",
          "files/fileecho", "files/soft", "files/music", "files/texts"):
    os.makedirs(os.path.join(home, d), exist_ok=True)

write("arbolet.Cfg", f"""; Demo node configuration
[Files.Bbs]
Formatting       0
Sorted           Yes
DropMissing      Yes
NewFilesAge      10

[FileList]
ScanNewFiles     Yes
FileAreaCtl      FileArea.Ctl
AllFilesList     {home}/AllFiles.Txt
NewFilesList     {home}/NewFiles.Txt

[DIZ]
FILE_ID.DIZ

[Archive]
*.zip unzip -o
*.arj arj x -y

[Fetch]
*.mp3,*.xm,*.mod melodex

[Exclude]
files.bbs

[FTN]
PrimaryAddr      2:5020/9999
RobotAddr        2:5020/9999
Inbound          {home}/fido/inbound
Outbound         {home}/fido/outbound
Netmail          {home}/fido/netmail

[FileEcho]
OutTicPath       {home}/fido/tic
BadTicPath       {home}/fido/badtic
Passthrough      {home}/fido/pass
AutoCreate       {home}/files/fileecho
""")

write("FileArea.Ctl", f""";
[FileArea]
Name                'Программы'
DLPath              {home}/files/soft/
FileList            {home}/files/soft/files.bbs
Group               SOFT
;
[FileArea]
Name                'Музыка'
DLPath              {home}/files/music/
FileList            {home}/files/music/files.bbs
Group               MEDIA
;
[FileArea]
Name                'Тексты'
DLPath              {home}/files/texts/
FileList            {home}/files/texts/files.bbs
Group               TEXT
;
;#[FileEcho]
;#EchoTag           'DEMO.SOFT'
;#Area              'Программы'
;#State             Alive
""")

write("files/texts/readme.txt", "Демонстрационный текстовый файл.\n")
write("files/texts/files.bbs", "readme.txt Демонстрационный текст\n")
