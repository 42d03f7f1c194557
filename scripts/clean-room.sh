#!/usr/bin/env bash
# Builds and checks tanveron on fresh Debian systems made by mmdebstrap, of this
# machine's release, from the Debian archive this machine's apt uses (and
# nothing else on the network):
#
#   clean-room.sh deb OUT   builds the source and binary packages in a buildd
#                           chroot that holds only the Build-Depends
#                           (dpkg-checkbuilddeps, then dpkg-buildpackage as an
#                           ordinary user, unit and screen tests included), checks
#                           the whole .changes with lintian --pedantic and the
#                           manual pages with mandoc here, then runs the package's autopkgtest
#                           (null runner) in a second fresh chroot, where apt
#                           installs the package and its test dependencies
#   clean-room.sh run OUT   runs `make run` in a fresh minimal chroot (make and the
#                           source only) and checks that it installed none of the
#                           test toolchain (scripts/install-deps.sh test)
#
# The results and logs land in OUT. Needs root (mmdebstrap's root mode).
set -euo pipefail

usage() { echo "usage: $0 deb|run OUT" >&2; exit 2; }
[ $# -eq 2 ] || usage
what=$1
out=$(mkdir -p "$2" && cd "$2" && pwd)
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${JOBS:-$(nproc)}
[ "$(id -u)" -eq 0 ] || { echo "clean-room: mmdebstrap needs root here" >&2; exit 1; }

# This machine's release, and the Debian archive entries its apt reads for it.
. /etc/os-release
release=${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}
mirrors=()
while read -r uri suite component; do
  mirrors+=("deb $uri $suite $component")
done < <(apt-get indextargets --format '$(ORIGIN) $(TARGET_OF) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
         awk -v r="$release" '$1 == "Debian" && $2 == "deb" && ($4 == r || index($4, r "-") == 1) { print $3, $4, $5 }' |
         sort -u)
[ ${#mirrors[@]} -gt 0 ] || { echo "clean-room: apt reads no Debian archive for $release (apt-get update?)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$top/scripts/copy-source.sh" "$work/src"

# A hook of mmdebstrap's: a script run on this machine with the chroot's folder
# as its argument.
hook() {
  local file=$work/hook-$1.sh
  { echo '#!/bin/sh'; echo 'set -eu'; echo 'root=$1'; cat; } >"$file"
  chmod +x "$file"
  echo "$file"
}

chroot_build() {
  rm -f "$out"/*.deb "$out"/*.buildinfo "$out"/*.changes "$out"/*.dsc "$out"/*.tar.*
  # Only the Build-Depends, then an ordinary user builds, as on Debian's builders.
  mmdebstrap --variant=buildd --mode=root \
    --customize-hook='mkdir -p "$1/build/src"' \
    --customize-hook="sync-in $work/src /build/src" \
    --customize-hook="$(hook build <<EOF
chroot "\$root" apt-get build-dep -y --no-install-recommends /build/src
echo "builder:x:1000:1000::/build:/bin/sh" >>"\$root/etc/passwd"
echo "builder:x:1000:" >>"\$root/etc/group"
chown -R 1000:1000 "\$root/build"
chroot --userspec=1000:1000 "\$root" env HOME=/build DEB_BUILD_OPTIONS=parallel=$jobs \
  sh -c 'cd /build/src && dpkg-checkbuilddeps && dpkg-buildpackage -us -uc'
mkdir "\$root/build/out"
mv "\$root"/build/*.deb "\$root"/build/*.buildinfo "\$root"/build/*.changes "\$root"/build/*.dsc \
  "\$root"/build/*.tar.* "\$root/build/out/"
EOF
)" \
    --customize-hook="sync-out /build/out $out" \
    "$release" /dev/null "${mirrors[@]}"
  chown "$(stat -c %u:%g "$out")" "$out"/*
  echo "clean-room: built $(cd "$out" && ls -- *.dsc *.deb | tr '\n' ' ')"
  # The source package and the binary ones, every tag shown: none may come.
  lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic,experimental \
    "$out"/tanveron_*.changes | tee "$out/lintian.txt"
  [ ! -s "$out/lintian.txt" ] || { echo "clean-room: lintian reports the tags above" >&2; exit 1; }
  echo "clean-room: lintian --pedantic reports nothing on the source and binary packages"
  mandoc -Tlint "$top/docs/tanveron.1" "$top/docs/pkzip.1"
  echo "clean-room: mandoc -Tlint reports nothing on the manual pages"
}

chroot_autopkgtest() {
  local deb
  deb=$(cd "$out" && ls -- tanveron_*.deb)
  # apt installs the package and its test dependencies from the archive.
  mmdebstrap --variant=apt --mode=root --include=autopkgtest \
    --customize-hook='mkdir -p "$1/srv/test/src"' \
    --customize-hook="sync-in $work/src /srv/test/src" \
    --customize-hook="copy-in $out/$deb /srv/test" \
    --customize-hook="$(hook autopkgtest <<EOF
chroot "\$root" autopkgtest /srv/test/$deb /srv/test/src -- null
EOF
)" \
    "$release" /dev/null "${mirrors[@]}"
  echo "clean-room: autopkgtest passed"
}

chroot_make_run() {
  local toolchain
  toolchain=$(comm -13 <("$top/scripts/install-deps.sh" --list run | sort) \
                       <("$top/scripts/install-deps.sh" --list test | sort) | tr '\n' ' ')
  # make run ends by starting the program, which finds no terminal here.
  mmdebstrap --variant=minbase --mode=root --include=make \
    --customize-hook='mkdir -p "$1/srv/src"' \
    --customize-hook="sync-in $work/src /srv/src" \
    --customize-hook="$(hook make-run <<EOF
chroot "\$root" dpkg-query -W -f '\${Package} \${Installed-Size}\n' >"$out/before.txt"
chroot "\$root" sh -c 'cd /srv/src && make run JOBS=$jobs' </dev/null >"$out/make-run.log" 2>&1 || true
chroot "\$root" dpkg-query -W -f '\${Package} \${Installed-Size}\n' >"$out/after.txt"
for p in $toolchain; do
  chroot "\$root" dpkg-query -W -f '\${Status} \${Package}\n' "\$p" 2>/dev/null || true
done >"$out/toolchain.txt"
EOF
)" \
    "$release" /dev/null "${mirrors[@]}"
  grep -q "tanveron: standard input is not a terminal" "$out/make-run.log" ||
    { tail -n 30 "$out/make-run.log" >&2; echo "clean-room: make run did not build and start the program" >&2; exit 1; }
  echo "clean-room: make run built the program and started it (no terminal here)"
  comm -13 <(sort "$out/before.txt") <(sort "$out/after.txt") >"$out/installed.txt"
  echo "clean-room: make run installed $(wc -l <"$out/installed.txt") packages," \
    "$(awk '{ kb += $2 } END { printf "%.0f", kb / 1024 }' "$out/installed.txt") MB"
  if grep -q 'install ok installed' "$out/toolchain.txt"; then
    grep 'install ok installed' "$out/toolchain.txt" >&2
    echo "clean-room: make run installed part of the test toolchain" >&2
    exit 1
  fi
  echo "clean-room: none of the test toolchain is installed ($toolchain)"
}

case "$what" in
  deb) chroot_build; chroot_autopkgtest ;;
  run) chroot_make_run ;;
  *) usage ;;
esac
