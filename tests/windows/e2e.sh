#!/usr/bin/env bash
# The Windows programs under wine, end to end, against the Linux simulated
# radios: eep.exe --version as on Linux; a read through a COM port that is
# not there; eep ports; a read and a write --verify without the screen
# through COM5; the full screen in a wine console at 80 x 25,
# reading through COM1, the COM PORT dialog keeping COM2 and its device in
# %APPDATA%\eep\EEP.CFG, a read through COM2, Alt-X and the program gone;
# a console too small for the screen; the zip's eep.exe run from where it
# is unpacked.
#   tests/windows/e2e.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
# (build-windows and build by default). cross.sh runs it in its prefix
# (EEP_E2E_PREFIX); alone it makes a throw-away prefix of its own. A
# program missing from either build fails it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/lib/programs.bash" "windows e2e" "${1:-$root/build-windows}" "${2:-$root/build}"
command -v tmux >/dev/null || { echo "windows e2e: FAIL: tmux is not installed"; exit 1; }
if [ -e "$win/EEP.CFG" ]; then
  echo "windows e2e: FAIL: $win/EEP.CFG is there, so eep.exe would keep its settings beside itself: remove it"
  exit 1
fi

source "$here/lib/prefix.bash"
use_prefix || exit 1
source "$here/lib/e2e.bash"
source "$root/tests/e2e/lib/main_screen.bash"
trap 'e2e_cleanup; remove_prefix' EXIT
started=$SECONDS
case_started=$SECONDS
ok() {
  echo "windows e2e: $case_name: ok ($((SECONDS - case_started)) s)"
  case_started=$SECONDS
}

# The Linux eep, with every file of its own in the scratch folder; a read
# of a radio that falls silent ends.
linux_eep() {
  bounded 60 "the Linux eep $1" env EEP_HOME="$work/linux" EEP_DUMP_DIR="$work/linux" XDG_STATE_HOME="$work/linux" \
    "$linux/eep" "$@"
}
mkdir -p "$work/linux" "$work/head" "$work/screen"
cd "$work"

# Radio A on COM5 for the commands without the screen (and, later, COM2's
# device); radio B on COM1 for the full screen. Both start with the demo
# channels and keep their memory in a file.
case_name="the radios and the COM ports"
start_sim a --image "$work/a.img" --demo-channels
pty_a=$sim_pty
start_sim b --image "$work/b.img" --demo-channels
pty_b=$sim_pty
within 10 "radio A's memory on file ($work/a.img)" test -s "$work/a.img"
point_com_ports "COM1=$pty_b" "COM5=$pty_a"

case_name="eep.exe --version"
run_wine 60 "wine eep.exe --version" "$exe" --version >"$work/version.out" 2>"$work/version.err"
[ $ran -eq 0 ] || fail "exit status $ran; it said: $(cat "$work/version.err")"
linux_eep --version >"$work/version.linux"
[ $ran -eq 0 ] || fail "the Linux eep --version: exit status $ran"
# The same bytes: standard output is binary on both systems.
cmp -s "$work/version.out" "$work/version.linux" ||
  fail "printed \"$(cat -v "$work/version.out")\", the Linux eep \"$(cat -v "$work/version.linux")\""
grep -qxF "eep $(sed -n 's/^project(eep VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")" "$work/version.linux" ||
  fail "the Linux eep's version line is not the project's: $(cat "$work/version.linux")"
ok

# The first program has run: wine has made the COM ports' links.
case_name="the COM ports"
check_com_links
ok

# A port that is not there: named, with what to do, and nothing written.
case_name="eep.exe read through a COM port that is not there"
cd "$work/head"
run_wine 60 "wine eep.exe read --port COM9" "$exe" read --timeout 5 --port COM9 X.EEP 2>"$work/absent.err"
[ $ran -eq 1 ] || fail "exit status $ran, not 1; it said: $(cat "$work/absent.err")"
grep -qF "Cannot open COM9: " "$work/absent.err" || fail "COM9 not named: $(cat "$work/absent.err")"
grep -qF "eep ports" "$work/absent.err" || fail "eep ports not named: $(cat "$work/absent.err")"
[ ! -e X.EEP ] || fail "X.EEP written all the same"
ok

# The machine's COM ports, COM5 among them, and the port COM1 stands for.
case_name="eep.exe ports"
run_wine 60 "wine eep.exe ports" "$exe" ports >"$work/ports.out" 2>"$work/ports.err"
[ $ran -eq 0 ] || fail "exit status $ran; it said: $(cat "$work/ports.err")"
grep -w COM5 "$work/ports.out" | grep -qF "you may open it" ||
  fail "COM5 not listed as one to open: $(cat "$work/ports.out")"
# Each by the name the user knows, not the node the system opens it by.
grep -q '^COM5  ' "$work/ports.out" || fail "COM5 not listed by its name first: $(cat "$work/ports.out")"
grep -qF '\\.\' "$work/ports.out" && fail "a port listed by its node: $(cat "$work/ports.out")"
grep -q "^COM1 is COM1 " "$work/ports.err" || fail "COM1's port not told: $(cat "$work/ports.err")"
ok

case_name="eep.exe read through COM5"
cd "$work/head"
run_wine 90 "wine eep.exe read --port COM5" "$exe" read --timeout 20 --port COM5 A.EEP 2>"$work/read.err"
[ $ran -eq 0 ] || fail "exit status $ran; it said: $(cat "$work/read.err")"
linux_eep read --timeout 20 --port "$work/a.tty" "$work/linux/A.EEP" 2>"$work/linux/read.err"
[ $ran -eq 0 ] || fail "the Linux eep could not read radio A: $(cat "$work/linux/read.err")"
cmp -s A.EEP "$work/linux/A.EEP" ||
  fail "A.EEP differs from the Linux eep's read of the same radio: $(cmp A.EEP "$work/linux/A.EEP" 2>&1)"
# The image backup, in the Windows user's local application data.
backups=$(user_folder)/AppData/Local/eep/backups
shopt -s nullglob
read_backups=("$backups"/*-read.img)
shopt -u nullglob
[ ${#read_backups[@]} -eq 1 ] || fail "image backups of the read in $backups: ${#read_backups[@]}; it said: $(cat "$work/read.err")"
cmp -s "${read_backups[0]}" "$work/a.img" || fail "the read's image backup is not the radio's memory"
ok

case_name="eep.exe write --verify through COM5"
# Channel 001 on another frequency and the beep off: pages of channels and
# of settings to write.
sed 's/ 433\.5000 / 434.2500 /; s/^Beep: on\r$/Beep: off\r/' A.EEP >B.EEP
[ "$(grep -c -e ' 434\.2500 ' -e '^Beep: off' B.EEP)" -eq 2 ] || fail "the table to write was not made from A.EEP"
run_wine 90 "wine eep.exe write --verify --port COM5" "$exe" write --verify --timeout 20 --port COM5 B.EEP 2>"$work/write.err"
[ $ran -eq 0 ] || fail "exit status $ran; it said: $(cat "$work/write.err")"
grep -qF "Verified: every page written reads back the same" "$work/write.err" ||
  fail "no verification; it said: $(cat "$work/write.err")"
linux_eep read --timeout 20 --port "$work/a.tty" --image "$work/linux/after.img" "$work/linux/after.EEP" \
  2>"$work/linux/read.err"
[ $ran -eq 0 ] || fail "the Linux eep could not read radio A back: $(cat "$work/linux/read.err")"
cmp -s B.EEP "$work/linux/after.EEP" ||
  fail "the radio holds other than B.EEP: $(diff <(tr -d '\r' <B.EEP) <(tr -d '\r' <"$work/linux/after.EEP") | head -10)"
# The radio keeps what it holds in its own file as well.
within 10 "radio A's file ($work/a.img) holding the memory read back" cmp -s "$work/a.img" "$work/linux/after.img"
ok

# The full screen in a wine console in tmux, with the Windows places: no
# EEP_HOME, so EEP.CFG goes to %APPDATA%\eep\.
case_name="the full screen in a wine console"
cfg=$(user_folder)/AppData/Roaming/eep/EEP.CFG
[ ! -e "$cfg" ] || fail "$cfg was there before the settings were chosen"
cat >"$work/screen.sh" <<SH
cd "$work/screen"
export WINEPREFIX="$WINEPREFIX" WINEDEBUG=-all WINEDLLOVERRIDES="$WINEDLLOVERRIDES" LC_ALL=C.UTF-8
unset EEP_HOME EEP_DUMP_DIR EEP_COM1 EEP_COM2
wine "$exe"
echo "exit=\$?"
sleep 60
SH
t new-session -d -s "$pane" -x 80 -y 25 "bash $work/screen.sh"
wait_screen "UNTITLED" 40
shown=$(screen)
check_main_screen "$shown"
[ "$(wc -l <<<"$shown")" -eq 25 ] || fail "the pane shows $(wc -l <<<"$shown") lines"

# The help, from its files beside eep.exe, and Esc out of it.
t send-keys -t "$pane" F1
wait_screen "Table of Contents"
t send-keys -t "$pane" Escape
wait_screen " F1 Help  F2 Save"

# A read through the Radio menu (its Alt key as the terminal sends it, Esc
# and the letter): the radio's channels in the list.
radio_read() {
  t send-keys -t "$pane" M-r
  wait_screen "Read all channels from the radio into the channel table."
  t send-keys -t "$pane" r
  wait_screen "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
  t send-keys -t "$pane" y
}
radio_read
wait_screen " 002 ch │ 439.1250  │ -07.6000 │ TSQ"
wait_screen " 001 ch │ 433.5000"
ok

case_name="COM2 and its device kept in %APPDATA%\\eep\\EEP.CFG"
t send-keys -t "$pane" M-m
wait_screen "Com port..."
t send-keys -t "$pane" c
wait_screen "Select the LNK-7 com port:"
t send-keys -t "$pane" M-2 M-d
wait_screen "Select the device of COM2:"
t send-keys -t "$pane" M-t
t send-keys -t "$pane" -l COM5
t send-keys -t "$pane" Enter
wait_screen "Device: COM5"
t send-keys -t "$pane" Enter
wait_screen "COM Port: com2"
screen | grep -qF "Select the LNK-7" && fail "the COM PORT dialog is still shown"
within 10 "$cfg written" test -s "$cfg"
printf 'Default Com Port : COM2\r\nCOM2 Device : COM5\r\n' | cmp -s - "$cfg" || fail "EEP.CFG: $(od -c "$cfg" | head -5)"
ok

# COM2 is now radio A, which holds what the write put there.
case_name="a read through COM2 in the full screen"
radio_read
wait_screen " 001 ch │ 434.2500"
ok

case_name="Alt-X in the full screen"
t send-keys -t "$pane" M-x
wait_screen "Thank-you for using Talvir products!"
wait_screen "exit=0"
no_eep() { [ -z "$(prefix_programs eep.exe)" ]; }
within 10 "eep.exe gone after Alt-X" no_eep
ok

# A console a column short of the screen: the line asking for its size,
# and nothing of the screen.
case_name="the full screen in a console of 79 x 25"
mkdir -p "$work/small"
sed "s|^cd .*|cd \"$work/small\"|" "$work/screen.sh" >"$work/small.sh"
pane=small
t new-session -d -s "$pane" -x 79 -y 25 "bash $work/small.sh"
wait_screen "Please make the console window at least 80 x 25."
screen | grep -qF "UNTITLED" && fail "the main screen is drawn in a console too small for it"
t kill-session -t "$pane"
pane=wine
ok

# The zip that package.sh makes (and checks): its eep.exe runs from the
# folder it is unpacked into.
case_name="the zip's eep.exe"
version=$(cat "$work/version.linux")
zip=$win/eep-${version#eep }-win64.zip
if [ ! -f "$zip" ]; then
  bounded 120 "tests/windows/package.sh" "$here/package.sh" "$win" >"$work/package.log" 2>&1
  [ $ran -eq 0 ] || fail "tests/windows/package.sh: exit status $ran: $(tail -20 "$work/package.log")"
fi
bounded 60 "unpacking $zip" python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$zip" "$work/unzipped" 2>"$work/unzip.err"
[ $ran -eq 0 ] || fail "$zip does not unpack: $(cat "$work/unzip.err")"
unpacked=$work/unzipped/$(basename "$zip" .zip)
run_wine 60 "the zip's eep.exe --version" "$unpacked/eep.exe" --version >"$work/zip.version" 2>"$work/zip.err"
[ $ran -eq 0 ] || fail "exit status $ran; it said: $(cat "$work/zip.err")"
cmp -s "$work/zip.version" "$work/version.linux" ||
  fail "it printed \"$(cat -v "$work/zip.version")\", the Linux eep \"$(cat -v "$work/version.linux")\""
ok

echo "windows e2e: every case ok in $((SECONDS - started)) s"
