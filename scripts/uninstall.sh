#!/bin/sh
# Removes what `make install` installed: the files of the build's
# install_manifest.txt (which cmake --install writes, without DESTDIR), under
# DESTDIR when set, then the folders of tanveron's own left empty (those named
# tanveron and the ones inside them); folders shared with other programs, as
# bin/, stay.
#   [DESTDIR=STAGE] scripts/uninstall.sh BUILD/install_manifest.txt
set -eu
manifest=${1:?usage: uninstall.sh INSTALL_MANIFEST}
[ -f "$manifest" ] || { echo "uninstall: no $manifest: nothing was installed from this build" >&2; exit 1; }
destdir=${DESTDIR:-}
while IFS= read -r installed || [ -n "$installed" ]; do
  [ -n "$installed" ] || continue
  file=$destdir$installed
  rm -f -- "$file"
  echo "-- Removed: $file"
  folder=$(dirname -- "$file")
  while case "$folder/" in */tanveron/*) true ;; *) false ;; esac && rmdir -- "$folder" 2>/dev/null; do
    folder=$(dirname -- "$folder")
  done
done <"$manifest"
rm -f -- "$manifest"
