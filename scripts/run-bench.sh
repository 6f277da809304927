#!/usr/bin/env bash
set -eu
build=${1:-build}
for b in "$build"/bench/bench_*; do [ -x "$b" ] && "$b"; done
