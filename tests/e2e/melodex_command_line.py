"""melodex's command line: the usage text, the extension rule and the
conversion of its arguments from the locale's character set."""

import os
import sys

import melodex_support as mx

SONG = "Песня.mod"
DESCRIPTION = "описание.diz"


def mod(title):
    head = title.ljust(20, b"\0") + bytes(30 * 31 + 2 + 128)
    return head + b"M.K." + bytes(1024)


def main():
    check = mx.Checker()
    with mx.temporary_directory() as d:
        def path(name):
            return os.path.join(d, name)

        mx.write(path("b.diz"), b"kept")
        for arguments in [[], ["a.mp3", "b.diz", "c"], ["a.mp3", "b.diz", "c", "d"]]:
            code, out = mx.run(arguments, d)
            what = "%d arguments" % len(arguments)
            check.equal(what + ", exit code", code, 1)
            check.equal(what + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.USAGE + mx.terminated("Bad command line"))
        check.true("a wrong command line deletes nothing", os.path.exists(path("b.diz")))

        # No extension, or an unknown one; the old description goes all the same.
        mx.write(path("a.b\\c"), mod(b"backslash"))
        for name in ["a.b\\c", "song", "song.wav", "song.mp3.bak", "dir.mp3/song", "song.mp"]:
            mx.write(path("out.diz"), b"stale")
            code, out = mx.run([name, "out.diz"], d)
            check.equal(name + ", exit code", code, 1)
            check.equal(name + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(name) + mx.terminated("Unsupported file extension"))
            check.true(name + ": the old description is deleted", not os.path.exists(path("out.diz")))

        # Names in the locale's characters reach the files they name.
        mx.write(path(SONG), mod("Мелодия".encode("cp866")))
        code, out = mx.run([SONG, DESCRIPTION], d)
        check.equal("Cyrillic names, exit code", code, 0)
        check.equal("Cyrillic names, console", out.decode("utf-8"),
                    mx.BANNER + mx.trying(SONG) + mx.DONE)
        check.true("Cyrillic description name on disk", os.path.exists(path(DESCRIPTION)))
        if os.path.exists(path(DESCRIPTION)):
            check.equal("Cyrillic names, description", mx.read(path(DESCRIPTION)),
                        "Мелодия\r\n".encode("cp866"))

        # An argument CP866 cannot hold is refused before any file is touched.
        mx.write(path("tune.mod"), mod(b"tune"))
        for bad in [b"\xff.diz", "日本.diz".encode("utf-8")]:
            mx.write(os.path.join(d.encode(), bad), b"kept")
            for arguments in [[b"tune.mod", bad], [bad.replace(b".diz", b".mod")]]:
                code, out = mx.run(arguments, d)
                check.equal("%r, exit code" % arguments, code, 1)
                check.equal("%r, console" % arguments, out.decode("utf-8"),
                            mx.BANNER + mx.terminated("Bad command line"))
            check.true("%r is not deleted" % bad, os.path.exists(os.path.join(d.encode(), bad)))

        # A description file that is the music file itself would destroy it.
        for second in ["tune.mod", "./tune.mod"]:
            code, out = mx.run(["tune.mod", second], d)
            check.equal("description " + second + ", exit code", code, 1)
            check.equal("description " + second + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying("tune.mod") + mx.terminated("Bad command line"))
            check.equal("description " + second + ": the music is intact",
                        mx.read(path("tune.mod")), mod(b"tune"))

        # In the C locale only ASCII names can be taken.
        code, out = mx.run([SONG], d, locale="C")
        check.equal("Cyrillic name in the C locale, exit code", code, 1)
        check.equal("Cyrillic name in the C locale, console", out,
                    b"\r\n? Melodex v2.00 for Arbolet\r\n> Bad command line\r\n? Melodex terminated\r\n")
    check.finish()


if __name__ == "__main__":
    main()
    sys.exit(0)
