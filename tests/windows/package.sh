#!/usr/bin/env bash
# The Windows package of a Windows build: `cpack -G ZIP` makes
# eep-VERSION-win64.zip, a folder of that name holding the programs,
# the help files, README.txt (in CR LF) and LICENSE; each program needs no
# DLL beyond Windows' own.
#   tests/windows/package.sh BUILD_DIR
set -euo pipefail
dir=$1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$dir/CMakeCache.txt")
name=eep-$version-win64
fail() { echo "windows package: $*" >&2; exit 1; }

# Windows' own: the C run time and the system's libraries the seams call.
allowed='^(kernel32|user32|advapi32|ws2_32|setupapi|msvcrt)\.dll$'
programs=(eep-sim.exe eep.exe)
for exe in "${programs[@]}"; do
  while read -r dll; do
    [[ ${dll,,} =~ $allowed ]] || fail "$exe needs $dll, which Windows does not have"
  done < <(x86_64-w64-mingw32-objdump -p "$dir/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

rm -f "$dir/$name.zip"
(cd "$dir" && cpack -G ZIP >/dev/null) || fail "cpack -G ZIP failed in $dir"
[ -f "$dir/$name.zip" ] || fail "cpack made no $name.zip"
python3 - "$dir/$name.zip" "$name" "${programs[@]}" <<'PY'
import sys, zipfile
path, top, programs = sys.argv[1], sys.argv[2], sys.argv[3:]
z = zipfile.ZipFile(path)
names = sorted(n for n in z.namelist() if not n.endswith("/"))
want = sorted(f"{top}/{n}" for n in programs + ["TALVIR.R70", "HYPE.R70", "README.txt", "LICENSE"])
if names != want:
    sys.exit(f"windows package: {path} holds {names}, not {want}")
readme = z.read(f"{top}/README.txt")
if b"\n" in readme.replace(b"\r\n", b"") or b"@" in readme:
    sys.exit("windows package: README.txt has a line end other than CR LF or a value left unset")
for exe in programs:
    if z.read(f"{top}/{exe}")[:2] != b"MZ":
        sys.exit(f"windows package: {exe} is not a Windows program")
PY
echo "windows package: $name.zip holds ${programs[*]}, the help files, README.txt and LICENSE"
