#!/usr/bin/env bash
# cpack -G DEB makes a package of the programs, the help files, the manual
# pages, the completions and the licence under /usr, section hamradio, that
# depends on the libraries the programs link.
set -euo pipefail
build=$(cd "${1:?build directory}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || { echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/eep_*.deb)
version=$("$build/eep" --version | cut -d' ' -f2)
[ "$(basename "$deb")" = "eep_${version}_$(dpkg --print-architecture).deb" ] || { echo "FAIL: package named $(basename "$deb")"; exit 1; }

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)
expected=$(sort <<'LIST'
./usr/bin/eep
./usr/bin/eep-sim
./usr/share/bash-completion/completions/eep
./usr/share/doc/eep/LICENSE
./usr/share/doc/eep/README.md
./usr/share/eep/HYPE.R70
./usr/share/eep/TALVIR.R70
./usr/share/man/man1/eep-sim.1
./usr/share/man/man1/eep.1
./usr/share/zsh/vendor-completions/_eep
LIST
)
if [ "$files" != "$expected" ]; then
  echo "FAIL: the package holds other files:"; diff <(echo "$expected") <(echo "$files") || true; exit 1
fi

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = eep ] || { echo "FAIL: Package $(field Package)"; exit 1; }
[ "$(field Version)" = "$version" ] || { echo "FAIL: Version $(field Version)"; exit 1; }
[ "$(field Section)" = hamradio ] || { echo "FAIL: Section $(field Section)"; exit 1; }
depends=$(field Depends)
for lib in libc6 libstdc++6 libncursesw6; do
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$lib" || { echo "FAIL: Depends lacks $lib: $depends"; exit 1; }
done
echo "e2e package: ok ($(basename "$deb"); Depends: $depends)"
