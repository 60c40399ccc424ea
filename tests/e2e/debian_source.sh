#!/usr/bin/env bash
# The Debian source package in debian/: `dpkg-buildpackage -us -uc -b` in a
# copy of the tree builds eep and eep-dbgsym (dh_strip's, holding the
# debugging information of both programs by their build ids); eep holds
# the same files as the cpack package of the build folder (one set of
# install rules), hardened programs, and lintian finds no error in either
# and no warning that the README's packaging notes do not name. Folders of
# its own, so it runs beside other tests; nocheck, as ./test.sh runs the
# unit tests itself.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
source "$(dirname "$0")/lib/package.bash"
command -v dpkg-buildpackage >/dev/null && command -v dh >/dev/null \
  || fail "dpkg-buildpackage or debhelper is not installed (./test.sh installs them)"

version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
tree=$work/eep-${version%-*}
copy_tree "$tree"
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=6" dpkg-buildpackage -us -uc -b) >"$work/build.log" 2>&1 \
  || { tail -40 "$work/build.log"; fail "dpkg-buildpackage"; }
arch=$(dpkg --print-architecture)
deb=$work/eep_${version}_${arch}.deb
dbgsym=$work/eep-dbgsym_${version}_${arch}.deb
changes=$work/eep_${version}_${arch}.changes
for f in "$deb" "$dbgsym" "$changes"; do
  [ -f "$f" ] || fail "dpkg-buildpackage made no $(basename "$f"): $(cd "$work" && ls)"
done

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $NF}' | sort; }
diff <(files "$work"/cpack/eep_*.deb) <(files "$deb") >"$work/files.diff" \
  || { echo "FAIL: the two packages hold other files (< cpack, > dpkg-buildpackage):"; cat "$work/files.diff"; exit 1; }
for field in Package Version Section Priority Maintainer Suggests Description; do
  [ "$(dpkg-deb -f "$deb" "$field")" = "$(dpkg-deb -f "$work"/cpack/eep_*.deb "$field")" ] \
    || fail "$field differs: $(dpkg-deb -f "$deb" "$field") (dpkg-buildpackage), $(dpkg-deb -f "$work"/cpack/eep_*.deb "$field") (cpack)"
done

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -x "$dbgsym" "$work/dbg"
for prog in eep eep-sim; do
  bin=$work/root/usr/bin/$prog
  readelf -SW "$bin" | grep -q '\.debug_info' && fail "$prog keeps its debugging information"
  id=$(readelf -nW "$bin" | sed -n 's/.*Build ID: *//p')
  [ -n "$id" ] || fail "$prog has no build id"
  debug=$work/dbg/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug
  [ -f "$debug" ] || fail "eep-dbgsym lacks $prog's debugging information (.build-id/${id:0:2}/${id:2}.debug)"
  readelf -SW "$debug" 2>/dev/null | grep -q '\.debug_info' || fail "$debug holds no debugging information"
  check_hardened "$bin"
done

warned=$(lintian_clean "$work" "$changes") || { echo "$warned"; exit 1; }
echo "e2e debian_source: ok ($(basename "$deb"), $(basename "$dbgsym"); lintian warnings: $warned)"
