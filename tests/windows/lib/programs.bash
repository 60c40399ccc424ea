# The programs a Windows end-to-end script runs: eep.exe of the Windows
# build, eep and eep-sim of the Linux one. A missing one ends the script
# with a line that names it.
#   source tests/windows/lib/programs.bash "WHO" WINDOWS_BUILD LINUX_BUILD
#   (then: win, linux, exe)
win=$(cd "$2" 2>/dev/null && pwd) || win=$2
linux=$(cd "$3" 2>/dev/null && pwd) || linux=$3
exe=$win/eep.exe
[ -f "$exe" ] || { echo "$1: FAIL: no eep.exe in $win: cross-build the Windows side first"; exit 1; }
for p in eep eep-sim; do
  [ -x "$linux/$p" ] || { echo "$1: FAIL: no $linux/$p: build the Linux side first"; exit 1; }
done
