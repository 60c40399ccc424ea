#!/usr/bin/env bash
# cpack -G DEB makes a package of the programs, the help files, the manual
# pages, the completions, the changelog and the copyright under /usr,
# section hamradio, that depends on the libraries the programs link; it
# carries a Maintainer with an address, compressed dated pages, programs
# built with the hardening flags, and lintian finds no error in it and no
# warning that the README's packaging notes do not name.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/eep_*.deb)
version=$("$build/eep" --version | cut -d' ' -f2)
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Version)" =~ ^${version//./\\.}-[0-9]+$ ]] || fail "Version $(field Version) for eep $version"
[ "$(basename "$deb")" = "eep_$(field Version)_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$(sort <<'LIST'
./usr/bin/eep
./usr/bin/eep-sim
./usr/share/bash-completion/completions/eep
./usr/share/doc/eep/README.md
./usr/share/doc/eep/changelog.Debian.gz
./usr/share/doc/eep/copyright
./usr/share/eep/HYPE.R70
./usr/share/eep/TALVIR.R70
./usr/share/eep/schema/eep-backups.schema.json
./usr/share/eep/schema/eep-diff.schema.json
./usr/share/eep/schema/eep-ports.schema.json
./usr/share/eep/schema/eep-show.schema.json
./usr/share/eep/schema/eep-summary.schema.json
./usr/share/man/man1/eep-sim.1.gz
./usr/share/man/man1/eep.1.gz
./usr/share/zsh/site-functions/_eep
LIST
)
if [ "$files" != "$expected" ]; then
  echo "FAIL: the package holds other files:"; diff <(echo "$expected") <(echo "$files") || true; exit 1
fi

[ "$(field Package)" = eep ] || fail "Package $(field Package)"
[ "$(field Section)" = hamradio ] || fail "Section $(field Section)"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\.[a-z]+\>$ ]] || fail "Maintainer without an address: $(field Maintainer)"
depends=$(field Depends)
for lib in libc6 libstdc++6 libncursesw6; do
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$lib" || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
doc="$work/root/usr/share/doc/eep"
# Compressed without a name or a time (gzip -9n), so each build gives the
# same bytes; the pages are the built ones, dated.
for gz in usr/share/man/man1/eep.1.gz usr/share/man/man1/eep-sim.1.gz usr/share/doc/eep/changelog.Debian.gz; do
  header=$(od -An -tx1 -N10 "$work/root/$gz" | tr -d ' \n')
  [[ "$header" == 1f8b08* ]] || fail "$gz is not gzip"
  [ "${header:6:10}" = 0000000000 ] || fail "$gz keeps a name or a time (header $header)"
  [ "${header:16:2}" = 02 ] || fail "$gz not compressed at -9 (header $header)"
done
for page in eep.1 eep-sim.1; do
  cmp -s <(zcat "$work/root/usr/share/man/man1/$page.gz") "$build/man/$page" || fail "$page.gz is not the built page"
  zcat "$work/root/usr/share/man/man1/$page.gz" | head -1 | grep -qE '^\.TH [^ ]+ 1 "[0-9]{4}-[0-9]{2}-[0-9]{2}"' \
    || fail "$page has no date: $(zcat "$work/root/usr/share/man/man1/$page.gz" | head -1)"
done
# The changelog is the package's: its newest entry is this version, by the
# Maintainer.
zcat "$doc/changelog.Debian.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(field Version)" ] \
  || fail "changelog's newest entry $(dpkg-parsechangelog -l "$work/changelog" -S Version), package $(field Version)"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Maintainer)" = "$(field Maintainer)" ] || fail "changelog signed by another"
head -1 "$doc/copyright" | grep -qxF "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
  || fail "copyright is not in the machine-readable form"

# The hardening of both programs: position-independent, relocations read-only
# and bound at start, the stack protector and the checked functions. A
# sanitizer build or one without optimisation has other flags.
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
case "$(cache CMAKE_BUILD_TYPE)" in Release|RelWithDebInfo|MinSizeRel) hardened="eep eep-sim" ;; *) hardened="" ;; esac
[ "$(cache EEP_SANITIZE)" != ON ] || hardened=""
source "$(dirname "$0")/lib/package.bash"
for prog in $hardened; do
  check_hardened "$work/root/usr/bin/$prog"
done

warned=$(lintian_clean "$work" "$deb") || { echo "$warned"; exit 1; }
echo "e2e package: ok ($(basename "$deb"); Depends: $depends; lintian warnings: $warned)"
