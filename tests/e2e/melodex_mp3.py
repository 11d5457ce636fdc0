"""melodex on MP3 files that lame encodes from a short silent WAV, with ID3v1
and ID3v2 tags written by lame or by the test, wrapped in a RIFF header, and
with hostile bytes in their tags."""

import os
import struct
import sys

import melodex_support as mx
from peers import Peers

CYRILLIC_TITLE = "Группа крови"
CYRILLIC_ARTIST = "Кино"
CYRILLIC_ALBUM = "Звезда по имени Солнце"


def riff_wrapped(mpeg):
    """A RIFF/WAVE file with an MPEG layer III format chunk: the 70-byte
    header that such files carry in front of their MPEG data."""
    fmt = struct.pack("<HHIIHHHHIHHH", 0x55, 2, 44100, 16000, 1, 0, 12, 1, 2, 1044, 1, 1393)
    assert len(fmt) == 30
    header = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt +
              b"fact" + struct.pack("<II", 4, 22050) + b"data" + struct.pack("<I", len(mpeg)))
    riff = b"RIFF" + struct.pack("<I", len(header) + len(mpeg)) + header
    assert len(riff) == 70
    return riff + mpeg


def describe(check, d, name, lines):
    """Runs melodex on `name` into out.diz; checks the exit code, the console
    and the description (`lines` as text, CR LF after each)."""
    mx.write(os.path.join(d, "out.diz"), b"stale description\r\n")
    code, out = mx.run([name, "out.diz"], d)
    check.equal(name + ", exit code", code, 0)
    check.equal(name + ", console", out.decode("utf-8"), mx.BANNER + mx.trying(name) + mx.DONE)
    description = mx.read(os.path.join(d, "out.diz"))
    check.equal(name + ", description", description.decode("cp866"),
                "".join(line + "\r\n" for line in lines))
    check.equal(name + ", control bytes", mx.control_bytes(description), [])


def id3v2_cases(check, d, audio):
    """MP3s behind ID3v2 tags: lame's own, and every version, encoding and
    flag written by the test in front of lame's untagged audio."""
    lame_cases = [
        ("add-v2.mp3", ["--add-id3v2", "--tt", "Title", "--ta", "Artist", "--tl", "Album",
                        "--ty", "1999", "--tg", "Jazz"],
         ['Artist - "Title"', "Album (Year: 1999)", "Jazz, Joint Stereo"]),
        ("v2-only.mp3", ["--id3v2-only", "--ta", "Band"], ['Band - "Unkn0wn"', "Joint Stereo"]),
        ("v2-latin1.mp3", ["--id3v2-only", "--id3v2-latin1", "--tt", "Song", "--tg", "17"],
         ['Unkn0wn - "Song"', "Rock, Joint Stereo"]),
        ("v2-padded.mp3", ["--id3v2-only", "--pad-id3v2-size", "3000", "--ta", "Band"],
         ['Band - "Unkn0wn"', "Joint Stereo"]),
        # lame writes the ID3v1 copy of Cyrillic text as question marks; the
        # ID3v2 tag (UTF-16) holds the real text.
        ("v2-utf16.mp3", ["--add-id3v2", "--id3v2-utf16", "--tt", CYRILLIC_TITLE, "--ta", CYRILLIC_ARTIST,
                          "--tl", CYRILLIC_ALBUM, "--ty", "1988", "--tg", "Rock"],
         ['%s - "%s"' % (CYRILLIC_ARTIST, CYRILLIC_TITLE), CYRILLIC_ALBUM + " (Year: 1988)",
          "Rock, Joint Stereo"]),
        ("v2-utf16-only.mp3", ["--id3v2-only", "--id3v2-utf16", "--tt", "Гуцулка Ксеня — «Червона рута»",
                               "--ta", "Іво Бобул", "--ty", "2001"],
         ['Iво Бобул - "Гуцулка Ксеня - \"Червона рута\""', "(Year: 2001)", "Joint Stereo"]),
        # A genre outside the ID3v1 table: lame writes "Other" into the ID3v1 tag.
        ("v2-genre.mp3", ["--add-id3v2", "--tt", "Song", "--tg", "Шансон"], ['Unkn0wn - "Song"', "Шансон, Joint Stereo"]),
        ("v2-mono.mp3", ["--id3v2-only", "-m", "m", "--ta", "Solo"], ['Solo - "Unkn0wn"', "Mono :-("]),
    ]
    for name, options, lines in lame_cases:
        mx.lame(d, name, options, channels=1 if "-m" in options else 2)
        check.equal(name + " opens with lame's ID3v2 tag", mx.read(os.path.join(d, name))[:3], b"ID3")
        describe(check, d, name, lines)

    kino = [(b"TIT2", mx.text_frame(CYRILLIC_TITLE, 3)), (b"TPE1", mx.text_frame(CYRILLIC_ARTIST, 3)),
            (b"TALB", mx.text_frame(CYRILLIC_ALBUM, 3)), (b"TDRC", mx.text_frame("1988-05-01", 3)),
            (b"TCON", mx.text_frame("17", 3))]
    kino_lines = ['%s - "%s"' % (CYRILLIC_ARTIST, CYRILLIC_TITLE), CYRILLIC_ALBUM + " (Year: 1988)",
                  "Rock, Joint Stereo"]
    v23 = b"".join(mx.id3v2_frame(i, d_, 3) for i, d_ in
                   [(b"TIT2", mx.text_frame(CYRILLIC_TITLE, 0)), (b"TPE1", mx.text_frame(CYRILLIC_ARTIST, 0)),
                    (b"TALB", mx.text_frame(CYRILLIC_ALBUM, 0)), (b"TYER", mx.text_frame("1988", 0)),
                    (b"TCON", mx.text_frame("(17)", 0))])
    built = [
        ("v24-utf8.mp3", mx.id3v2_tag(4, kino)),
        ("v24-footer.mp3", mx.id3v2_tag(4, kino, flags=0x10)),
        ("v24-utf16be.mp3", mx.id3v2_tag(4, [(i, mx.text_frame(bytes(d_[1:]).decode("utf-8"), 2))
                                             for i, d_ in kino])),
        ("v23-cp1251.mp3", mx.id3v2_tag(3, [], body=v23)),
        ("v23-unsync.mp3", mx.id3v2_tag(3, [], flags=0x80, body=mx.unsynchronise(v23))),
        ("v22.mp3", mx.id3v2_tag(2, [(b"TT2", mx.text_frame(CYRILLIC_TITLE, 1)),
                                     (b"TP1", mx.text_frame(CYRILLIC_ARTIST, 1)),
                                     (b"TAL", mx.text_frame(CYRILLIC_ALBUM, 1)),
                                     (b"TYE", mx.text_frame("1988", 1)), (b"TCO", mx.text_frame("(17)", 1))])),
        ("two-tags.mp3", mx.id3v2_tag(3, kino[:2]) + mx.id3v2_tag(4, kino[2:])),
        ("junk-behind.mp3", mx.id3v2_tag(4, kino) + b"\xff\x00junk" + bytes(1000)),
    ]
    for name, tag in built:
        mx.write(os.path.join(d, name), tag + audio)
        describe(check, d, name, kino_lines)


def hostile_tag_cases(check, d, audio):
    """Tags whose fields would forge kludge lines in a FidoNet message."""
    evil_v1 = mx.id3v1(title=b"Evil\r\x01PID: forged\r\nX", artist=b"Band\x1b[2J",
                       album=b"Alb\r\n\x01MSGID: 2:5020/1 1", year=b"\r\n\x01\x7f", genre=17)
    mx.write(os.path.join(d, "evil-v1.mp3"), audio + evil_v1)
    describe(check, d, "evil-v1.mp3",
             ['Band [2J - "Evil  PID: forged  X"', "Alb   MSGID: 2:5020/1 1", "Rock, Joint Stereo"])
    evil_v2 = mx.id3v2_tag(4, [(b"TIT2", mx.text_frame("Evil\r\x01PID: forged\u2028X", 3)),
                               (b"TPE1", mx.text_frame("\x01\r\n", 1)),
                               (b"TALB", mx.text_frame("Alb\r\n\x01MSGID: 1\x85", 2)),
                               (b"TCON", mx.text_frame("Rock\x1a\x1b", 0))])
    mx.write(os.path.join(d, "evil-v2.mp3"), evil_v2 + audio)
    describe(check, d, "evil-v2.mp3",
             ['Unkn0wn - "Evil  PID: forged X"', "Alb   MSGID: 1", "Rock, Joint Stereo"])


def no_mpeg_audio(check, d, names):
    """Files that are no MPEG audio: the old description is gone afterwards."""
    for name in names:
        mx.write(os.path.join(d, "out.diz"), b"stale description\r\n")
        code, out = mx.run([name, "out.diz"], d)
        check.equal(name + ", exit code", code, 1)
        check.equal(name + ", console", out.decode("utf-8"),
                    mx.BANNER + mx.trying(name) + mx.terminated("Mpeg file not found or invalid"))
        check.true(name + ": the old description is deleted",
                   not os.path.exists(os.path.join(d, "out.diz")))


def main():
    check = mx.Checker()
    # The files that are no MPEG audio need no encoder: they are checked
    # whether lame is there or not.
    with mx.temporary_directory() as d:
        mx.silent_wav(os.path.join(d, "pcm.mp3"), 2)
        os.mkdir(os.path.join(d, "folder.mp3"))
        mx.write(os.path.join(d, "tiny.mp3"), b"\xff\xfb")
        no_mpeg_audio(check, d, ["missing.mp3", "pcm.mp3", "folder.mp3", "tiny.mp3"])
    peers = Peers()
    if peers.skip("the files encoded by lame", "lame"):
        sys.exit(peers.verdict(check.failures))
    with mx.temporary_directory() as d:
        full = mx.lame(d, "full.mp3", ["--id3v1-only", "--tt", "Title", "--ta", "Artist",
                                       "--tl", "Album", "--ty", "1999", "--tg", "Jazz"])
        year_only = mx.lame(d, "year.mp3", ["--id3v1-only", "--ty", "2001"])
        artist_genre = mx.lame(d, "artist.mp3", ["--id3v1-only", "--ta", "Band", "--tg", "17"])
        no_tag = mx.lame(d, "notag.mp3")
        mono = mx.lame(d, "mono.mp3", ["-m", "m"], channels=1)
        check.equal("lame wrote the full tag", mx.read(full)[-128:-125], b"TAG")
        check.true("the untagged fixture has no tag", mx.read(no_tag)[-128:-125] != b"TAG")

        full_lines = 'Artist - "Title"\r\nAlbum (Year: 1999)\r\nJazz, Joint Stereo\r\n'

        # One argument: the description goes to standard output.
        code, out = mx.run(["full.mp3"], d)
        check.equal("full tag, exit code", code, 0)
        check.equal("full tag on stdout", out.decode("utf-8"),
                    mx.BANNER + mx.trying("full.mp3") + full_lines + mx.DONE)

        # Two arguments: the description file is CP866, the console says only the rest.
        cases = [
            ("year.mp3", "There is no any info :(\r\n(Year: 2001)\r\nJoint Stereo\r\n"),
            ("artist.mp3", 'Band - "Unkn0wn"\r\nRock, Joint Stereo\r\n'),
            ("notag.mp3", "There is no any info :(\r\nJoint Stereo\r\n"),
            ("mono.mp3", "There is no any info :(\r\nMono :-(\r\n"),
        ]
        for name, lines in cases:
            mx.write(os.path.join(d, "out.diz"), b"stale description\r\n")
            code, out = mx.run([name, "out.diz"], d)
            check.equal(name + ", exit code", code, 0)
            check.equal(name + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(name) + mx.DONE)
            check.equal(name + ", description", mx.read(os.path.join(d, "out.diz")),
                        lines.encode("ascii"))

        # Cyrillic CP1251 tag fields become CP866 in the file and UTF-8 on the console.
        tag = mx.id3v1(title=CYRILLIC_TITLE.encode("cp1251"),
                       artist=CYRILLIC_ARTIST.encode("cp1251"),
                       album=CYRILLIC_ALBUM.encode("cp1251"), year=b"1988", genre=17)
        mx.write(os.path.join(d, "kino.mp3"), mx.read(no_tag) + tag)
        kino_lines = ('%s - "%s"\r\n%s (Year: 1988)\r\nRock, Joint Stereo\r\n'
                      % (CYRILLIC_ARTIST, CYRILLIC_TITLE, CYRILLIC_ALBUM))
        code, _ = mx.run(["kino.mp3", "kino.diz"], d)
        check.equal("Cyrillic tag, exit code", code, 0)
        check.equal("Cyrillic tag, CP866 description", mx.read(os.path.join(d, "kino.diz")),
                    kino_lines.encode("cp866"))
        code, out = mx.run(["kino.mp3"], d)
        check.equal("Cyrillic tag on stdout", out.decode("utf-8"),
                    mx.BANNER + mx.trying("kino.mp3") + kino_lines + mx.DONE)

        # Without a locale that can show them, CP866 characters print as "?" on
        # the console while the description file stays CP866.
        code, out = mx.run(["kino.mp3"], d, locale="C")
        check.equal("C locale, exit code", code, 0)
        ascii_only = "".join(c if ord(c) < 128 else "?" for c in
                             mx.BANNER + mx.trying("kino.mp3") + kino_lines + mx.DONE)
        check.equal("C locale, console", out, ascii_only.encode("ascii"))
        code, _ = mx.run(["kino.mp3", "kino.diz"], d, locale="C")
        check.equal("C locale, CP866 description", mx.read(os.path.join(d, "kino.diz")),
                    kino_lines.encode("cp866"))

        # MPEG data behind a RIFF header of 70 bytes.
        mx.write(os.path.join(d, "wrapped.mp3"), riff_wrapped(mx.read(full)))
        code, _ = mx.run(["wrapped.mp3", "out.diz"], d)
        check.equal("RIFF-wrapped, exit code", code, 0)
        check.equal("RIFF-wrapped, description", mx.read(os.path.join(d, "out.diz")),
                    full_lines.encode("ascii"))

        # The extension is compared without regard to case.
        os.rename(full, os.path.join(d, "LOUD.MP3"))
        code, _ = mx.run(["LOUD.MP3", "out.diz"], d)
        check.equal("upper-case extension, exit code", code, 0)
        check.equal("upper-case extension, description", mx.read(os.path.join(d, "out.diz")),
                    full_lines.encode("ascii"))

        id3v2_cases(check, d, mx.read(no_tag))
        hostile_tag_cases(check, d, mx.read(no_tag))

        # An ID3v2 tag whose size runs past the end of the file, and a tag alone.
        tag = mx.id3v2_tag(3, [(b"TIT2", mx.text_frame("Song", 0))])
        audio = mx.read(no_tag)
        mx.write(os.path.join(d, "long-tag.mp3"),
                 tag[:6] + mx.syncsafe(len(tag) - 10 + len(audio) + 1) + tag[10:] + audio)
        mx.write(os.path.join(d, "tag-only.mp3"), tag)
        no_mpeg_audio(check, d, ["long-tag.mp3", "tag-only.mp3"])

        # A description file that cannot be created: the system's reason.
        code, out = mx.run(["mono.mp3", "nowhere/out.diz"], d)
        check.equal("uncreatable description, exit code", code, 1)
        check.equal("uncreatable description, console", out.decode("utf-8"),
                    mx.BANNER + mx.trying("mono.mp3") +
                    mx.terminated("Could not create diz file: No such file or directory"))
    check.finish()


if __name__ == "__main__":
    main()
    sys.exit(0)
