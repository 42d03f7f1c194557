#!/bin/sh
# Checks that every name in the program and its tests follows the convention in
# .clang-tidy (clang-tidy's readability-identifier-naming), using the compile
# commands of a build folder (GCC-only warning options in them are let be).
# The probes of tests/layers/ are left out: some of them are meant not to compile.
# Exits non-zero and lists the names when one is off.
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
if ! command -v run-clang-tidy >/dev/null 2>&1; then
    echo "check-names: run-clang-tidy not found (Debian package clang-tidy)" >&2
    exit 1
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" -extra-arg=-Wno-unknown-warning-option \
        "$root/(?!tests/layers/)(platform|text|tui|dos|record|program|reader|info|form|package|line|batch|shell|tools|tests)/" >"$report" 2>&1; then
    grep -E 'warning:|error:' "$report" | sort -u >&2 || cat "$report" >&2
    echo "check-names: names outside the convention (see .clang-tidy)" >&2
    exit 1
fi
echo "check-names: every name follows the convention"
