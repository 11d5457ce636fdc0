"""Shared helpers of the melodex end-to-end tests: running the built tool in
a temporary directory and spelling what it must print."""

import os
import subprocess
import sys
import tempfile
import wave

BANNER = "\r\n■ Melodex v2.00 for Arbolet\r\n"
DONE = "\r\n■ Done\r\n"

USAGE = (
    "\r\nThis tool should be inserted into [Fetch] section"
    "\r\nof Arbolet configuration file for the following"
    "\r\nfile formats:\r\n"
    "\r\n     √ MP3"
    "\r\n     √ MOD"
    "\r\n     √ XM"
    "\r\n"
    "\r\nUsage: Melodex <music_file> [<description_file>]"
    "\r\n"
    "\r\nif <description_file> is omitted, stdio assumed"
    "\r\n"
    "\r\n"
)


def trying(name):
    return "\r\nTrying " + name + "\r\n"


def terminated(message):
    return "> " + message + "\r\n■ Melodex terminated\r\n"


def program():
    path = os.path.join(os.environ["ARBOLET_BIN_DIR"], "melodex")
    if not os.access(path, os.X_OK):
        sys.exit("melodex is not built: " + path)
    return path


def run(arguments, cwd, locale="C.UTF-8"):
    """Runs melodex with `arguments` (str or bytes) in `cwd` under `locale`;
    returns the exit code and standard output as bytes. Output on standard
    error ends the test."""
    env = dict(os.environ)
    for key in list(env):
        if key.startswith("LC_") or key in ("LANG", "LANGUAGE"):
            del env[key]
    env["LC_ALL"] = locale
    result = subprocess.run([program()] + list(arguments), cwd=cwd, env=env,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    # The tool says nothing on standard error; anything there is a crash or
    # a sanitizer's report, whatever the exit code claims.
    if result.stderr:
        sys.exit("melodex %r wrote to standard error:\n%s"
                 % (arguments, result.stderr.decode("utf-8", "replace")))
    return result.returncode, result.stdout


class Checker:
    """Collects failed checks so one run reports all of them."""

    def __init__(self):
        self.failures = 0

    def equal(self, what, actual, expected):
        if actual != expected:
            self.failures += 1
            print("FAIL %s:\n  expected %r\n  actual   %r" % (what, expected, actual))

    def true(self, what, condition):
        if not condition:
            self.failures += 1
            print("FAIL %s" % what)

    def finish(self):
        if self.failures:
            print("%d check(s) failed" % self.failures)
            sys.exit(1)
        print("all checks passed")


def temporary_directory():
    return tempfile.TemporaryDirectory(prefix="melodex-e2e-")


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def silent_wav(path, channels, seconds=0.5):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(b"\0" * 2 * channels * int(44100 * seconds))


def lame(directory, name, options=(), channels=2):
    """Encodes a short silent WAV with lame; returns the MP3's path."""
    wav = os.path.join(directory, name + ".wav")
    silent_wav(wav, channels)
    mp3 = os.path.join(directory, name)
    env = dict(os.environ, LC_ALL="C.UTF-8")  # tag texts on the command line are UTF-8
    subprocess.run(["lame", "--quiet"] + list(options) + [wav, mp3], check=True, timeout=60, env=env)
    os.remove(wav)
    return mp3


def id3v1(title=b"", artist=b"", album=b"", year=b"", genre=255, identifier=b"TAG"):
    """A 128-byte ID3v1 tag with NUL-padded fields (bytes, as stored)."""

    def field(text, width):
        return text[:width].ljust(width, b"\0")

    return (identifier + field(title, 30) + field(artist, 30) + field(album, 30) +
            field(year, 4) + b"\0" * 30 + bytes([genre]))


def syncsafe(value):
    return bytes([(value >> shift) & 0x7F for shift in (21, 14, 7, 0)])


def id3v2_frame(frame_id, data, version=3, format_flags=0):
    """One ID3v2 frame as `version` (2, 3 or 4) lays it out."""
    if version == 2:
        return frame_id + len(data).to_bytes(3, "big") + data
    size = syncsafe(len(data)) if version == 4 else len(data).to_bytes(4, "big")
    return frame_id + size + bytes([0, format_flags]) + data


def id3v2_tag(version, frames, flags=0, padding=0, body=None):
    """A whole ID3v2 tag of (id, data) frames; a footer when 2.4 `flags`
    hold 0x10. `body` replaces the frames as stored."""
    if body is None:
        body = b"".join(id3v2_frame(i, d, version) for i, d in frames) + bytes(padding)
    tag = b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body)) + body
    if version == 4 and flags & 0x10:
        tag += b"3DI" + bytes([version, 0, flags]) + syncsafe(len(body))
    return tag


def text_frame(text, encoding):
    """A text frame's data: 0 CP1251 bytes (as Cyrillic taggers fill
    ISO-8859-1), 1 UTF-16 with its mark, 2 UTF-16BE, 3 UTF-8."""
    codec = {0: "cp1251", 1: "utf-16", 2: "utf-16-be", 3: "utf-8"}[encoding]
    return bytes([encoding]) + text.encode(codec)


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] >= 0xE0 or data[i + 1] == 0):
            out.append(0)
    return bytes(out)


def control_bytes(data):
    """Bytes below 32 and DEL in a description, line ends (CR LF) aside."""
    return [b for b in data.replace(b"\r\n", b"") if b < 32 or b == 127]
