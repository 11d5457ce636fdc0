"""melodex's command line: the usage text, the extension rule, the
conversion of its arguments from the locale's character set, and what may
stand under the description file's name."""

import os
import stat
import sys

import melodex_support as mx

SONG = "Песня.mod"
DESCRIPTION = "описание.diz"


def mod(title):
    head = title.ljust(20, b"\0") + bytes(30 * 31 + 2 + 128)
    return head + b"M.K." + bytes(1024)


def description_file_kinds(check, d):
    """Only a regular file, or a symlink to one, is removed and replaced by
    the description; anything else under its name is left as it is."""
    def path(*names):
        return os.path.join(d, *names)

    mx.write(path("tune.mod"), mod(b"tune"))
    mx.write(path("target.txt"), b"the target stays")
    os.symlink("target.txt", path("link.diz"))
    code, out = mx.run(["tune.mod", "link.diz"], d)
    check.equal("symlink to a file, exit code", code, 0)
    check.true("symlink to a file: replaced by a regular file",
               not os.path.islink(path("link.diz")) and mx.read(path("link.diz")) == b"tune\r\n")
    check.equal("symlink to a file: its target is untouched", mx.read(path("target.txt")), b"the target stays")

    os.mkdir(path("empty.diz"))
    os.mkdir(path("full.diz"))
    mx.write(path("full.diz", "inside"), b"kept")
    os.mkdir(path("folder"))
    os.symlink("folder", path("dirlink.diz"))
    os.symlink("nowhere.txt", path("dangling.diz"))
    os.mkfifo(path("pipe.diz"))
    for name in ["empty.diz", "full.diz", "dirlink.diz", "dangling.diz", "pipe.diz"]:
        for music in ["tune.mod", "song.mp3"]:
            code, out = mx.run([music, name], d)
            what = "%s as description of %s" % (name, music)
            check.equal(what + ", exit code", code, 1)
            check.equal(what + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying(music) + mx.terminated("Could not create diz file: " + name))
    check.true("the empty directory stays", os.path.isdir(path("empty.diz")))
    check.equal("the full directory keeps its file", mx.read(path("full.diz", "inside")), b"kept")
    check.true("the directory link stays", os.path.islink(path("dirlink.diz")) and os.listdir(path("folder")) == [])
    check.true("the dangling link stays and leads to nothing",
               os.path.islink(path("dangling.diz")) and not os.path.exists(path("nowhere.txt")))
    check.true("the pipe stays", stat.S_ISFIFO(os.lstat(path("pipe.diz")).st_mode))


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
            for arguments, role in [([b"tune.mod", bad], "Description"), ([bad.replace(b".diz", b".mod")], "Music")]:
                code, out = mx.run(arguments, d)
                check.equal("%r, exit code" % arguments, code, 1)
                check.equal("%r, console" % arguments, out.decode("utf-8"),
                            mx.BANNER + mx.terminated(role + " file name has characters that CP866 cannot hold"))
            check.true("%r is not deleted" % bad, os.path.exists(os.path.join(d.encode(), bad)))

        # A description file that is the music file itself would destroy it.
        for second in ["tune.mod", "./tune.mod"]:
            code, out = mx.run(["tune.mod", second], d)
            check.equal("description " + second + ", exit code", code, 1)
            check.equal("description " + second + ", console", out.decode("utf-8"),
                        mx.BANNER + mx.trying("tune.mod") +
                        mx.terminated("The description file is the music file: " + second))
            check.equal("description " + second + ": the music is intact",
                        mx.read(path("tune.mod")), mod(b"tune"))

        # In the C locale only ASCII names can be taken.
        code, out = mx.run([SONG], d, locale="C")
        check.equal("Cyrillic name in the C locale, exit code", code, 1)
        check.equal("Cyrillic name in the C locale, console", out,
                    b"\r\n? Melodex v2.00 for Arbolet\r\n"
                    b"> Music file name has characters that CP866 cannot hold\r\n? Melodex terminated\r\n")

        description_file_kinds(check, d)
    check.finish()


if __name__ == "__main__":
    main()
    sys.exit(0)
