#!/usr/bin/env python3
"""`arbolet GEN` with melodex on its Fetch line, over a file area of MP3s as
they are uploaded today: ID3v2 tags written by lame (UTF-16 Cyrillic, with
and without an ID3v1 copy), a 2.4 tag in UTF-8, and tags whose bytes would
forge kludge lines. Each MP3 must get its three description lines in
files.bbs, and no control byte may reach the file."""

import os
import sys

import melodex_support as mx
from gen_support import GenHome, read_files_bbs
from peers import Peers

TITLE = "Группа крови"
ARTIST = "Кино"
ALBUM = "Звезда по имени Солнце"


def main():
    peers = Peers()
    if peers.skip("every step (the MP3s are encoded by lame)", "lame"):
        sys.exit(peers.verdict(0))
    check = mx.Checker()
    home = GenHome()
    music = home.file("areas", "music")
    home.add_area("Музыка", [music], music + "/files.bbs")
    home.lists["Fetch"] = ["*.mp3 " + mx.program()]
    home.lists["Poster"] = []
    home.keys["FileList"]["BuildNewRep"] = "No"  # so the exit code is 0, not 1 for posted reports

    expected = {}
    mx.lame(music, "kino.mp3", ["--add-id3v2", "--id3v2-utf16", "--tt", TITLE, "--ta", ARTIST,
                                "--tl", ALBUM, "--ty", "1988", "--tg", "Rock"])
    expected["KINO.MP3"] = ['%s - "%s"' % (ARTIST, TITLE), ALBUM + " (Year: 1988)", "Rock, Joint Stereo"]
    mx.lame(music, "bobul.mp3", ["--id3v2-only", "--id3v2-utf16", "--tt", "Червона рута",
                                 "--ta", "Іво Бобул", "--tl", "Ґанок", "--ty", "2001", "--tg", "Folk"])
    expected["BOBUL.MP3"] = ['Iво Бобул - "Червона рута"', "Ганок (Year: 2001)", "Folk, Joint Stereo"]
    plain = mx.lame(music, "plain.tmp")
    audio = mx.read(plain)
    os.remove(plain)
    frames = [(b"TIT2", mx.text_frame("Песня — «без названия»…", 3)), (b"TPE1", mx.text_frame("ДДТ", 3)),
              (b"TALB", mx.text_frame("Актриса Весна", 3)), (b"TDRC", mx.text_frame("1992-03-01", 3)),
              (b"TCON", mx.text_frame("(17)", 3))]
    mx.write(os.path.join(music, "ddt.mp3"), mx.id3v2_tag(4, frames, flags=0x10) + audio)
    expected["DDT.MP3"] = ['ДДТ - "Песня - "без названия"..."', "Актриса Весна (Year: 1992)",
                           "Rock, Joint Stereo"]
    evil = mx.id3v2_tag(3, [(b"TIT2", mx.text_frame("Evil\r\x01PID: forged\r\nX", 1)),
                            (b"TPE1", mx.text_frame("Band\x1b[2J", 0)),
                            (b"TALB", mx.text_frame("Alb\r\n\x01MSGID: 2:5020/1 1", 0)),
                            (b"TYER", mx.text_frame("\r\x01", 0))])
    evil_v1 = mx.id3v1(title=b"\r\n\x01SEEN-BY: 5020/1", album=b"\x01", genre=17)
    mx.write(os.path.join(music, "evil.mp3"), evil + audio + evil_v1)
    expected["EVIL.MP3"] = ['Band [2J - "SEEN-BY: 5020/1"', "Alb   MSGID: 2:5020/1 1", "Rock, Joint Stereo"]

    result = home.gen()
    check.equal("GEN exit code (stderr %r)" % result.err, result.returncode, 0)
    listed = home.file("areas", "music", "files.bbs")
    check.true("files.bbs written", os.path.exists(listed))
    if os.path.exists(listed):
        data = mx.read(listed)
        check.equal("control bytes in files.bbs", mx.control_bytes(data), [])
        entries = read_files_bbs(listed)
        for name, lines in expected.items():
            check.equal(name + " in files.bbs", entries.get(name), lines)
    if check.failures:
        print("program directory kept in", home.path)
        print(open(home.file("arbolet.Log"), "rb").read().decode("cp866", "replace")[-3000:])
    else:
        home.close()
    check.finish()


if __name__ == "__main__":
    main()
    sys.exit(0)
