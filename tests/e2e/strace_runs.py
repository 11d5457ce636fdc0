"""Runs of the program under strace, a peer of the black-box tests: which
system calls of a kind a whole run makes, and a run that strace kills with
SIGKILL just before one of them, as a crash or a power cut would end it."""

import subprocess


def traced_calls(strace, home, command, calls, trace):
    """The calls among `calls` (strace's comma list) that `command` makes in
    the program directory `home` and that succeed, in order: (system call,
    how many of that call so far, the trace's line without the process id).
    The trace is written to the file `trace`."""
    subprocess.run([strace, "-f", "-o", trace, "-e", "trace=" + calls, *command],
                   env=home.environment(), cwd=home.path, stdin=subprocess.DEVNULL, capture_output=True)
    found, seen = [], {}
    with open(trace) as f:
        for line in f:
            if "(" not in line or "= 0" not in line:
                continue
            text = line.split(None, 1)[1].strip()
            call = text.split("(", 1)[0]
            seen[call] = seen.get(call, 0) + 1
            found.append((call, seen[call], text))
    return found


def killed_run(strace, home, command, calls, nth):
    """`command` in `home`, killed by strace with SIGKILL just before the
    `nth` of `calls` (counted together) happens. strace ends as its tracee
    did, so a killed run's exit code is -SIGKILL."""
    return subprocess.run([strace, "-f", "-o", "/dev/null", "-e", "trace=" + calls,
                           "-e", "inject=%s:signal=SIGKILL:when=%d" % (calls, nth), *command],
                          env=home.environment(), cwd=home.path, stdin=subprocess.DEVNULL, capture_output=True)
