#!/bin/sh
# Copies the source tree as it is (uncommitted changes included) into DEST,
# without version control, build folders or run/.
#   scripts/copy-source.sh DEST
set -eu
dest=${1:?usage: copy-source.sh DEST}
top=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$dest"
(cd "$top" && tar -cf - --exclude-vcs --exclude='./build' --exclude='./build-*' --exclude='./run' \
   --exclude='./obj-*' --exclude='./debian/.debhelper' --exclude='./debian/tanveron' .) | tar -xf - -C "$dest"
