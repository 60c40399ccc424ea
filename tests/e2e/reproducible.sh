#!/usr/bin/env bash
# Two builds of the same tree from two different source and build folders
# (one build folder inside its tree, one beside it) give the same package,
# byte for byte: no path of either folder in the programs, and every time in
# the package that of SOURCE_DATE_EPOCH, which, unset as here, is the
# changelog's newest entry. Only the programs and what the package holds are
# built, in folders of its own, so it runs beside other tests.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset SOURCE_DATE_EPOCH
jobs=3  # each of the two builds; ctest counts 6 processors for the test

source "$(dirname "$0")/lib/package.bash"
package() {  # SOURCE BUILD OUT LOG
  { cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON &&
    cmake --build "$2" -j "$jobs" --target eep eep-sim eep_docs &&
    (cd "$2" && cpack -G DEB -B "$3"); } >"$4" 2>&1
}

a_src=$work/a/src; a_build=$a_src/build
b_src=$work/second-place/tree; b_build=$work/second-place/objects
copy_tree "$a_src"; copy_tree "$b_src"
package "$a_src" "$a_build" "$work/a/out" "$work/a.log" & a_pid=$!
package "$b_src" "$b_build" "$work/b/out" "$work/b.log" & b_pid=$!
wait $a_pid || { cat "$work/a.log"; fail "the build in $a_src"; }
wait $b_pid || { cat "$work/b.log"; fail "the build in $b_src"; }
a_deb=$(ls "$work"/a/out/eep_*.deb); b_deb=$(ls "$work"/b/out/eep_*.deb)
[ "$(basename "$a_deb")" = "$(basename "$b_deb")" ] || fail "two names: $(basename "$a_deb") $(basename "$b_deb")"

# No folder of either build in what the package holds.
for side in a b; do
  deb=$work/$side/out/$(basename "$a_deb")
  dpkg-deb -x "$deb" "$work/$side/root"
  for dir in "$a_src" "$b_src" "$b_build" "$work"; do
    hits=$(grep -rlaF "$dir" "$work/$side/root" || true)
    [ -z "$hits" ] || fail "the package of $side holds the path $dir in: $hits"
  done
done

# Every member and every file carries the changelog's time.
stamp=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Timestamp)
times=$(ar tv "$a_deb" | awk '{print $4, $5, $6, $7}' | sort -u)
want=$(LC_ALL=C TZ=UTC date -d "@$stamp" '+%b %e %H:%M %Y' | tr -s ' ')
[ "$(tr -s ' ' <<<"$times")" = "$want" ] || fail "the members' times are '$times', not the changelog's '$want'"
other=$(dpkg-deb --fsys-tarfile "$a_deb" | TZ=UTC tar -t --full-time -vf - \
        | awk -v t="$(TZ=UTC date -d "@$stamp" '+%F %T')" '$4" "$5 != t')
[ -z "$other" ] || fail "files not of the changelog's time ($want):
$other"

if ! cmp "$a_deb" "$b_deb"; then
  echo "FAIL: two packages of one tree differ; the files that do:"
  diff -r "$work/a/root" "$work/b/root" || true
  exit 1
fi
echo "e2e reproducible: ok ($(basename "$a_deb"), $(stat -c %s "$a_deb") bytes, the same from $a_src and $b_src)"
