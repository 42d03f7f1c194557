#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds (default 20) on a copy
# of its seed corpus, and prints how many inputs each one ran. A crash fails.
set -euo pipefail
build=$(cd "${1:?usage: run-fuzz.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$build"/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target" _fuzz)
  mkdir -p "$work/$name"
  cp -r "$top/fuzz/corpus/$name/." "$work/$name/" 2>/dev/null || true
  log="$work/$name.log"
  if (cd "$work" && "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$work/$name-" "$work/$name" >"$log" 2>&1); then
    runs=$(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || echo "?")
    echo "fuzz $name: $runs inputs in ${seconds}s, no crash"
  else
    echo "fuzz $name: FAILED"; tail -n 40 "$log"; status=1
    cp "$work/$name-"* "$top/" 2>/dev/null || true
  fi
done
exit $status
