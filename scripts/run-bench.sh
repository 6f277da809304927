#!/usr/bin/env bash
# Runs every benchmark of a build folder; starts Xvfb (Mesa's software GL) for the GL cases when no display is
# set, and uses OpenAL Soft's null output so the start-up measures no sound card.
set -eu
build=${1:-build}
export MORRIK_NO_DIALOG=1
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
xpid=""
if [ -z "${DISPLAY:-}" ]; then
  tmp=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$tmp/display" >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -1 "$tmp/display")
  export LIBGL_ALWAYS_SOFTWARE=1
fi
rc=0
for b in "$build"/bench/bench_*; do [ -x "$b" ] && { "$b" || rc=$?; }; done
[ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
exit $rc
