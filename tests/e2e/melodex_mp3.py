"""melodex on MP3 files that lame encodes from a short silent WAV, with ID3v1
tags written by lame or by the test, and wrapped in a RIFF header; and on
files named .mp3 that hold no MPEG audio. Without lame only the files made
here without it are described."""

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


def encoded_files(check, d):
    """MP3 files encoded by lame, as they are and with tags and headers of
    our own."""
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

    # A description file that cannot be created: the system's reason.
    code, out = mx.run(["mono.mp3", "nowhere/out.diz"], d)
    check.equal("uncreatable description, exit code", code, 1)
    check.equal("uncreatable description, console", out.decode("utf-8"),
                mx.BANNER + mx.trying("mono.mp3") +
                mx.terminated("Could not create diz file: No such file or directory"))


def no_mpeg_audio(check, d, with_lame):
    """Files that are no MPEG audio: the old description is gone afterwards.
    The one with an ID3v2 tag alone is made by lame."""
    names = ["missing.mp3", "pcm.mp3", "folder.mp3", "tiny.mp3"]
    if with_lame:
        mx.lame(d, "v2.mp3", ["--id3v2-only", "--ta", "Band"])
        names.insert(1, "v2.mp3")
    mx.silent_wav(os.path.join(d, "pcm.mp3"), 2)
    os.mkdir(os.path.join(d, "folder.mp3"))
    mx.write(os.path.join(d, "tiny.mp3"), b"\xff\xfb")
    for name in names:
        mx.write(os.path.join(d, "out.diz"), b"stale description\r\n")
        code, out = mx.run([name, "out.diz"], d)
        check.equal(name + ", exit code", code, 1)
        check.equal(name + ", console", out.decode("utf-8"),
                    mx.BANNER + mx.trying(name) + mx.terminated("Mpeg file not found or invalid"))
        check.true(name + ": the old description is deleted",
                   not os.path.exists(os.path.join(d, "out.diz")))


def main():
    peers = Peers()
    check = mx.Checker()
    with mx.temporary_directory() as d:
        with_lame = not peers.skip("the files encoded by lame", "lame")
        if with_lame:
            encoded_files(check, d)
        no_mpeg_audio(check, d, with_lame)
    return peers.verdict(check.failures)


if __name__ == "__main__":
    sys.exit(main())
