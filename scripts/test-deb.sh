#!/usr/bin/env bash
# Checks the Debian package that `make deb` built: its control fields (Depends
# worked out from the shared libraries, Suggests: arj), that its files are in the
# standard places (pkzip as a helper in libexec with its manual in the package's
# documentation, where tanveron(1) names it, compressed manual pages, the
# copyright and the changelog), and that the programs run once it is unpacked
# into a scratch root (with dpkg itself when run as root, otherwise with dpkg -x).
#
#   scripts/test-deb.sh BUILD_DIR | PACKAGE.deb
set -euo pipefail

where=${1:?usage: test-deb.sh BUILD_DIR or PACKAGE.deb}
if [ -d "$where" ]; then
  shopt -s nullglob
  debs=("$where"/tanveron_*.deb)
  [ ${#debs[@]} -eq 1 ] || { echo "test-deb: expected one tanveron_*.deb in $where, found ${#debs[@]}" >&2; exit 1; }
  deb=${debs[0]}
else
  deb=$where
fi

failures=0
fail() { echo "FAIL $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok   $*"; }

field() { dpkg-deb -f "$deb" "$1"; }

# Control fields.
[ "$(field Package)" = tanveron ] && pass "Package: tanveron" || fail "Package is '$(field Package)'"
[ "$(field Version)" = 1.04 ] && pass "Version: 1.04" || fail "Version is '$(field Version)'"
[ "$(field Section)" = misc ] && pass "Section: misc" || fail "Section is '$(field Section)'"
[ "$(field Suggests)" = arj ] && pass "Suggests: arj" || fail "Suggests is '$(field Suggests)'"
[ -n "$(field Maintainer)" ] && pass "Maintainer: $(field Maintainer)" || fail "no Maintainer"
[ -n "$(field Description)" ] && pass "Description present" || fail "no Description"
depends=$(field Depends)
for lib in libc6 libstdc++6 libtinfo6 libzip; do
  grep -q "$lib" <<<"$depends" && pass "Depends names $lib" || fail "Depends ('$depends') lacks $lib"
done
# Every dependency names a package this machine knows and has installed, so the
# list is real and dpkg -i can satisfy it here.
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  satisfied=no
  IFS='|' read -ra alternatives <<<"$group"
  for alternative in "${alternatives[@]}"; do
    name=$(awk '{print $1}' <<<"$alternative")
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" && satisfied=yes
  done
  [ $satisfied = yes ] || fail "dependency '$group' is not installed on this machine"
done

# Files in the standard places.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in ./usr/bin/tanveron ./usr/libexec/tanveron/pkzip \
            ./usr/share/man/man1/tanveron.1.gz ./usr/share/doc/tanveron/pkzip.1 ./usr/share/doc/tanveron/README.md.gz \
            ./usr/share/tanveron/packet/HISTORY.TVR ./usr/share/tanveron/packet/NETRULES.TVR \
            "./usr/share/tanveron/packet/HUB&NODE.TVR" ./usr/share/tanveron/packet/CONFLIST.TVR \
            ./usr/share/doc/tanveron/copyright ./usr/share/doc/tanveron/changelog.gz ./usr/share/doc/tanveron/examples; do
  grep -qxF "$path" <<<"$contents" && pass "contains $path" || fail "missing $path"
done
grep -qx '\./usr/bin/pkzip' <<<"$contents" && fail "pkzip is in /usr/bin" || pass "no pkzip in /usr/bin"
grep -q '^\./usr/share/man/man1/pkzip' <<<"$contents" && fail "pkzip has a manual page in section 1" ||
  pass "no pkzip manual page in section 1"
outside=$(grep -v '^\./usr/\(bin\|libexec/tanveron\|share/man/man1\|share/tanveron\|share/doc/tanveron\)\(/\|$\)' <<<"$contents" |
          grep -vx '\./\|\./usr/\|\./usr/share/\|\./usr/libexec/\|\./usr/share/man/\|\./usr/share/doc/' || true)
[ -z "$outside" ] && pass "nothing outside the standard places" || fail "unexpected paths: $outside"

# Unpack into a scratch root and run what it installed.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
if [ "$(id -u)" -eq 0 ]; then
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
  : >"$root/var/lib/dpkg/status"
  : >"$root/var/lib/dpkg/available"
  # The scratch root has no libraries of its own registered, so its database
  # cannot satisfy Depends; the check above found them on this machine.
  if dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$root/dpkg.log" 2>&1; then
    pass "dpkg --root -i installed it"
    grep -q '^Package: tanveron$' "$root/var/lib/dpkg/status" && pass "dpkg's database lists it" ||
      fail "not in the scratch root's dpkg database"
  else
    fail "dpkg --root -i: $(cat "$root/dpkg.log")"
  fi
else
  dpkg-deb -x "$deb" "$root"
  pass "dpkg -x unpacked it (not root: no dpkg --root)"
fi

version=$("$root/usr/bin/tanveron" --version 2>&1 | head -n 1) || true
[ "$version" = "tanveron 1.04" ] && pass "installed tanveron --version says '$version'" ||
  fail "installed tanveron --version said '$version'"
"$root/usr/bin/tanveron" --version | grep -q '^License: MIT' && pass "installed tanveron --version names the licence" ||
  fail "installed tanveron --version names no licence"
pkzip=$root/usr/libexec/tanveron/pkzip
"$pkzip" --help >/dev/null 2>&1 && pass "installed pkzip --help runs" || fail "installed pkzip --help failed"
# The C++ runtime is the system's shared one, as Debian policy asks.
readelf -d "$root/usr/bin/tanveron" | grep -q 'NEEDED.*libstdc++' && pass "tanveron links libstdc++ dynamically" ||
  fail "tanveron does not link libstdc++ dynamically"
readelf -d "$root/usr/bin/tanveron" | grep -q 'FLAGS.*BIND_NOW' && pass "tanveron is linked with -z now" ||
  fail "tanveron is not linked with -z now"
work=$(mktemp -d -p "$root")
echo sample >"$work/ABCD1234.APP"
(cd "$work" && "$pkzip" -mex ABCD1234 ABCD1234.APP) && [ -f "$work/ABCD1234.ZIP" ] &&
  [ ! -e "$work/ABCD1234.APP" ] && pass "installed pkzip packs and moves a file" || fail "installed pkzip did not pack"
if command -v man >/dev/null; then
  man -l "$root/usr/share/man/man1/tanveron.1.gz" 2>/dev/null | grep -q 'TANVERON.CFG' &&
    pass "installed man page renders" || fail "installed man page does not render"
fi

if [ $failures -ne 0 ]; then
  echo "test-deb: $failures check(s) failed for $deb" >&2
  exit 1
fi
echo "test-deb: $deb is good"
