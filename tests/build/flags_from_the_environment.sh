#!/bin/sh
# The flags a packager passes in the environment reach every compile command,
# CPPFLAGS included (CMake itself reads only CXXFLAGS and LDFLAGS), once each
# when CXXFLAGS already holds them as debhelper puts them, and the hardening
# fallback yields to a _FORTIFY_SOURCE they set. Each case only configures a
# build of its own (the compile commands are written then) and reads them.
#   flags_from_the_environment.sh CMAKE GENERATOR SOURCE
set -eu
cmake=$1 generator=$2 source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# configure NAME BUILD_TYPE VAR=VALUE...: the build's compile commands, one a line.
configure() {
  name=$1 type=$2
  shift 2
  env -u CXXFLAGS -u CPPFLAGS -u LDFLAGS "$@" "$cmake" -S "$source" -B "$work/$name" -G "$generator" \
    -DCMAKE_BUILD_TYPE="$type" -DTANVERON_TESTS=OFF >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; exit 1; }
  grep '"command":' "$work/$name/compile_commands.json"
}

# expect NAME PATTERN COUNT: every compile command has PATTERN exactly COUNT times.
expect() {
  commands=$(grep -c . "$work/$1.commands")
  matching=$(awk -v p="$2" -v n="$3" '{ if (gsub(p, "&") == n) m++ } END { print m + 0 }' "$work/$1.commands")
  if [ "$commands" -gt 0 ] && [ "$matching" -eq "$commands" ]; then
    echo "ok   $1: '$2' $3 time(s) in all $commands compile commands"
  else
    echo "FAIL $1: '$2' $3 time(s) in $matching of $commands compile commands"
    failures=$((failures + 1))
  fi
}

configure none None CXXFLAGS="-O2 -DTV_CXXFLAGS" CPPFLAGS="-D_FORTIFY_SOURCE=2 -DTV_CPPFLAGS" >"$work/none.commands"
expect none "-DTV_CPPFLAGS" 1
expect none "-DTV_CXXFLAGS" 1
expect none "_FORTIFY_SOURCE" 1

configure debhelper None CXXFLAGS="-O2 -D_FORTIFY_SOURCE=2 -DTV_CPPFLAGS" CPPFLAGS="-D_FORTIFY_SOURCE=2 -DTV_CPPFLAGS" \
  >"$work/debhelper.commands"
expect debhelper "-DTV_CPPFLAGS" 1
expect debhelper "_FORTIFY_SOURCE" 1

configure chosen RelWithDebInfo CPPFLAGS="-D_FORTIFY_SOURCE=3" >"$work/chosen.commands"
expect chosen "_FORTIFY_SOURCE=3" 1
expect chosen "_FORTIFY_SOURCE" 1

configure fallback RelWithDebInfo >"$work/fallback.commands"
expect fallback "_FORTIFY_SOURCE=2" 1

[ $failures -eq 0 ]
