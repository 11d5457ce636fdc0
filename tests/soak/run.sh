#!/bin/bash
# The soak test: an uplink and two downlinks on loopback, each with its own
# program directory and binkd, file echoes hatched, mailed, tossed and
# forwarded for N minutes while runs, mailers and disks fail under them;
# then one clean round and the check that nothing was lost.
#
#   tests/soak/run.sh --minutes N [--bin DIR] [--root DIR] [--seed S] [--keep]
#
# --bin (or ARBOLET_SOAK_BIN) names the program directory of the build to
# soak, build/bin by default. Exit codes: 0 nothing lost, 1 a loss or a
# check failed, 77 a peer (binkd, crashmail, crashwrite) is missing
# (a failure under CI=true).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
exec python3 -B "$here/soak.py" "$@"
