"""melodex on XM and MOD modules built by the test."""

import os
import struct
import sys

import melodex_support as mx


def xm(name, signature=b"Extended Module: "):
    """An XM module header (no patterns, no instruments) with a stored name."""
    header = struct.pack("<IHHHHHHHH", 276, 1, 0, 1, 4, 0, 0, 6, 125) + bytes(256)
    return (signature + name.ljust(20, b"\0") + b"\x1a" + b"FastTracker v2.00   " +
            struct.pack("<H", 0x0104) + header)


def mod(title, size, signature=b"M.K."):
    """A four-channel MOD: title, 31 empty samples, order table, signature,
    then pattern data up to `size` bytes."""
    head = title.ljust(20, b"\0") + bytes(30 * 31) + bytes([1, 127]) + bytes(128)
    assert len(head) == 1080
    return (head + signature + bytes(size))[:size]


def main():
    check = mx.Checker()
    with mx.temporary_directory() as d:
        def path(name):
            return os.path.join(d, name)

        def stale():
            mx.write(path("out.diz"), b"stale description\r\n")

        good = [
            ("debris.xm", xm(b"Space Debris"), b"Space Debris"),
            ("padded.xm", xm(b"  \x01padded name \t"), b"padded name"),
            ("full.xm", xm(b"twenty characters!!!"), b"twenty characters!!!"),
            ("after.xm", xm(b"name\0garbage"), b"name"),
            ("empty.xm", xm(b""), b""),
            ("LOUD.XM", xm(b"Loud"), b"Loud"),
            ("cp866.xm", xm("Дискотека".encode("cp866")), "Дискотека".encode("cp866")),
            ("enigma.mod", mod(b"enigma", 1084 + 1024), b"enigma"),
            ("barely.mod", mod(b" barely ", 1085), b"barely"),
            ("Upper.Mod", mod(b"upper", 2000), b"upper"),
            # Control bytes would carry a forged kludge line into files.bbs.
            ("evil.xm", xm(b"Evil\r\x01PID: x\r\nY"), b"Evil  PID: x  Y"),
            ("escape.xm", xm(b"\x1b[2Jclear\x1a\x7fend"), b"[2Jclear  end"),
            ("evil.mod", mod(b"Mod\r\n\x01MSGID: 1", 2000), b"Mod   MSGID: 1"),
            ("controls.mod", mod(b"\r\n\x01\x1a\x1b", 2000), b""),
        ]
        for name, data, stored in good:
            mx.write(path(name), data)
            stale()
            code, out = mx.run([name, "out.diz"], d)
            check.equal(name + ", exit code", code, 0)
            check.equal(name + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(name) + mx.DONE)
            check.equal(name + ", description", mx.read(path("out.diz")), stored + b"\r\n")

        # On standard output the stored CP866 name shows in the locale's characters.
        code, out = mx.run(["cp866.xm"], d)
        check.equal("module name on stdout", out.decode("utf-8"),
                    mx.BANNER + mx.trying("cp866.xm") + "Дискотека\r\n" + mx.DONE)

        mx.write(path("exact.mod"), mod(b"exact", 1084))
        mx.write(path("short.mod"), mod(b"short", 1000))
        mx.write(path("flt4.mod"), mod(b"flt4", 2000, b"FLT4"))
        mx.write(path("lower.mod"), mod(b"lower", 2000, b"m.k."))
        mx.write(path("lower.xm"), xm(b"lower", b"Extended module: "))
        mx.write(path("cut.xm"), b"Extended Module: Space")
        mx.write(path("mod.xm"), mod(b"a mod", 2000))
        os.mkdir(path("folder.xm"))
        os.mkfifo(path("pipe.xm"))
        failures = [
            ("exact.mod", "Invalid MOD file format"),
            ("short.mod", "Invalid MOD file format"),
            ("flt4.mod", "Invalid MOD file format"),
            ("lower.mod", "Invalid MOD file format"),
            ("lower.xm", "Invalid XM file format"),
            ("cut.xm", "Invalid XM file format"),
            ("mod.xm", "Invalid XM file format"),
            ("missing.xm", "Could not open missing.xm"),
            ("missing.mod", "Could not open missing.mod"),
            ("folder.xm", "Could not open folder.xm"),
            ("pipe.xm", "Could not open pipe.xm"),
        ]
        for name, message in failures:
            stale()
            code, out = mx.run([name, "out.diz"], d)
            check.equal(name + ", exit code", code, 1)
            check.equal(name + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(name) + mx.terminated(message))
            check.true(name + ": the old description is deleted", not os.path.exists(path("out.diz")))

        for name in ["debris.xm", "enigma.mod"]:
            code, out = mx.run([name, "nowhere/out.diz"], d)
            check.equal(name + ", uncreatable description, exit code", code, 1)
            check.equal(name + ", uncreatable description, console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(name) +
                        mx.terminated("Could not create diz file: nowhere/out.diz"))
    check.finish()


if __name__ == "__main__":
    main()
    sys.exit(0)
