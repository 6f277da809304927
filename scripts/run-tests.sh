#!/usr/bin/env bash
# Runs every test of a build folder; starts Xvfb for the window tests when no display is set.
set -eu
build=${1:-build-asan}
export MORRIK_NO_DIALOG=1
# A window test that cannot open its window fails here rather than skipping.
export MORRIK_WINDOW_TESTS=required
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# Mesa's software driver keeps allocations for the life of the process.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp:print_suppressions=0}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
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
# Sanitizer test processes take up to a gigabyte each: run no more at once than memory holds.
avail_gib=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=${TEST_JOBS:-$(nproc)}
[ "$avail_gib" -lt "$jobs" ] && jobs=$avail_gib
[ "$jobs" -lt 4 ] && jobs=4
ctest --test-dir "$build" --output-on-failure -j"$jobs" || rc=$?
[ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
exit $rc
