#!/usr/bin/env bash
# The tree keeps one format (.clang-format at the root): names every line that differs and fails.
set -u
cd "$(dirname "$0")/.."
find source tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
    xargs -0 clang-format --dry-run -Werror
