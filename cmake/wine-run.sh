#!/bin/sh
# Runs a Windows program of the build under wine, in a wine prefix of the
# build's own (WINEPREFIX, made on first use) and without wine's debugging
# chatter, so that the output is the program's alone.
: "${WINEPREFIX:=/tmp/arbolet-wine-$(id -u)}"
: "${WINEDEBUG:=-all}"
export WINEPREFIX WINEDEBUG
for wine in /usr/lib/wine/wine64 wine64 wine; do
  if command -v "$wine" >/dev/null 2>&1; then exec "$wine" "$@"; fi
done
echo "wine-run.sh: wine is not installed (apt-get install wine64)" >&2
exit 127
