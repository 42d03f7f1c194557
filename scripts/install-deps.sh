#!/usr/bin/env bash
# Installs the Debian packages a part of the work needs, when any is missing:
#   install-deps.sh run     building and running the program (make run): the
#                           compiler, CMake and Ninja, and the libraries it uses
#   install-deps.sh test    the same, and the test toolchain (make test, make
#                           check): clang for the fuzzing build, clang-tidy for the
#                           naming check, GoogleTest and libvterm for the unit and
#                           screen tests, and for the end-to-end tests python3
#                           with pytest and pyte, tmux, arj and unzip, which
#                           the tests pack and unpack with, and strace, with
#                           which the fault drills cut a save at its calls
#   install-deps.sh bench   the programs the benchmarks compare against, pyte and
#                           Google Benchmark
#   install-deps.sh docs    the screenshots and the man pages
#   install-deps.sh deb     the tools that build the Debian package (make deb),
#                           check it (lintian, mandoc) and build and test it in a fresh
#                           chroot (mmdebstrap, autopkgtest), then the package's
#                           Build-Depends as debian/control lists them
#   install-deps.sh --list GROUP   prints the packages of a group, one a line
# As root it uses apt-get; otherwise it names the missing packages and stops.
set -euo pipefail
listing=no
if [ "${1:-}" = --list ]; then
  listing=yes
  shift
fi
run=(cmake ninja-build g++ pkgconf make libncurses-dev libzip-dev nlohmann-json3-dev)
case "${1:-run}" in
  run)   packages=("${run[@]}") ;;
  test)  packages=("${run[@]}" clang libclang-rt-dev clang-tidy libgtest-dev libgmock-dev libvterm-dev
                   python3 python3-pytest python3-pyte tmux arj unzip strace) ;;
  bench) packages=(dialog whiptail less coreutils python3 python3-pyte libbenchmark-dev) ;;
  docs)  packages=(python3 python3-pil python3-pyte fonts-dejavu-core tmux groff-base man-db mandoc) ;;
  deb)   packages=(dpkg-dev debhelper lintian groff-base man-db mandoc mmdebstrap autopkgtest) ;;
  *) echo "usage: $0 [--list] [run|test|bench|docs|deb]" >&2; exit 2 ;;
esac
if [ $listing = yes ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
# The Build-Depends come from debian/control itself, by apt-get build-dep.
build_depends() {
  [ "${1:-run}" = deb ] || return 0
  cd "$(dirname "$0")/.."
  dpkg-checkbuilddeps >/dev/null 2>&1 && return 0
  if [ "$(id -u)" -ne 0 ]; then
    dpkg-checkbuilddeps >&2 || true
    echo "Install them with: sudo apt-get build-dep ./" >&2
    exit 1
  fi
  echo "Installing the Build-Depends of debian/control"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  build_depends "${1:-run}"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
build_depends "${1:-run}"
