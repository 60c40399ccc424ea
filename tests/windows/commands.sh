#!/usr/bin/env bash
# Every command without the screen, run by eep.exe under wine and by the
# Linux eep on the same inputs, each in a folder of its own, compared byte
# for byte: exit status, standard output, standard error, every file of the
# folder and of the backups' folder. The transfers go to Linux simulated
# radios, the same memory on each side before each case (COM5 and COM6 for
# eep.exe, two others for the Linux eep), and the radios' memory files are
# compared after. Only what names a place of the system is made the same
# before the comparison (normalise_linux, normalise_windows): the Linux
# eep's ports are links named COM5 and COM6 in a folder of ports, whose
# path goes; eep.exe's COM5-port.EEP (COM5.EEP is the port on Windows)
# becomes COM5.EEP, and the fleet's folder radios\ radios/ (a file in a
# folder is joined by the system's separator); each side's backups folder
# becomes <STATE> (with / between the names that follow it on Windows); a
# backup's time becomes <TIME>.
#   tests/windows/commands.sh [WINDOWS_BUILD_DIR [LINUX_BUILD_DIR]]
# (build-windows and build by default). cross.sh runs it in its prefix
# (EEP_E2E_PREFIX); alone it makes a throw-away prefix of its own. A
# program missing from either build fails it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/lib/programs.bash" "windows commands" "${1:-$root/build-windows}" "${2:-$root/build}"

source "$here/lib/prefix.bash"
use_prefix || exit 1
source "$here/lib/e2e.bash"
trap 'e2e_cleanup; remove_prefix' EXIT
started=$SECONDS

# Each side's folder, its backups and its radios' ports. The Windows eep
# keeps its files in the Windows places (no EEP_HOME), the Linux eep in
# the scratch folder; each side's dumps go with its backups.
mkdir -p "$work/windows" "$work/linux" "$work/lhome" "$work/lstate" "$work/ports" "$work/cases"
wstate=$(user_folder)/AppData/Local/eep
# What the cases before these left there (e2e.sh in the same prefix) goes.
rm -rf "$wstate"
declare -A port_a=([windows]=COM5 [linux]=$work/ports/COM5)
declare -A port_b=([windows]=COM6 [linux]=$work/ports/COM6)
declare -A turn=([windows]=COM8 [linux]=$work/ports/COM8)

# The radios: a and b on COM5 and COM6 for eep.exe, c and d for the Linux
# eep; each starts from base.img, the demo channels.
fresh_radios() {
  local r
  for r in a b c d; do
    stop_sim "$r"
    cp "$work/base.img" "$work/$r.img"
    start_sim "$r" --image "$work/$r.img"
  done
}
case_name="the radios and the COM ports"
start_sim base --image "$work/base.img" --demo-channels
within 10 "the demo radio's memory on file ($work/base.img)" test -s "$work/base.img"
stop_sim base
fresh_radios
ln -sfn "$work/c.tty" "$work/ports/COM5"
ln -sfn "$work/d.tty" "$work/ports/COM6"
ln -sfn "$work/a.tty" "$work/turn.windows"
ln -sfn "$work/c.tty" "$work/ports/COM8"
point_com_ports "COM5=$work/a.tty" "COM6=$work/b.tty" "COM8=$work/turn.windows"

# side SIDE INPUT ARGUMENTS...: the side's eep in its folder, {A} and {B}
# its two ports, INPUT (a file of the folder, a full path, or empty) on standard input;
# what it printed in $work/SIDE.out and .err, its exit status in
# $work/SIDE.status.
side() {
  local s=$1 input=$2 a status=0
  shift 2
  local args=()
  for a in "$@"; do
    a=${a//\{A\}/${port_a[$s]}}
    a=${a//\{B\}/${port_b[$s]}}
    a=${a//\{T\}/${turn[$s]}}
    args+=("$a")
  done
  case $input in
  "") input=/dev/null ;;
  /*) ;;
  *) input=$work/$s/$input ;;
  esac
  if [ "$s" = windows ]; then
    (cd "$work/windows" && exec timeout -k 5 90 env -u EEP_HOME -u EEP_DUMP_DIR -u XDG_STATE_HOME \
      -u EEP_COM1 -u EEP_COM2 wine "$exe" "${args[@]}") <"$input" >"$work/$s.out" 2>"$work/$s.err" || status=$?
  else
    (cd "$work/linux" && exec timeout -k 5 60 env -u EEP_COM1 -u EEP_COM2 -u EEP_DUMP_DIR \
      LC_ALL=C.UTF-8 EEP_HOME="$work/lhome" XDG_STATE_HOME="$work/lstate" "$linux/eep" "${args[@]}") \
      <"$input" >"$work/$s.out" 2>"$work/$s.err" || status=$?
  fi
  [ $status -ne 124 ] && [ $status -ne 137 ] || fail "the $s eep ${args[*]} did not end in time"
  echo "$status" >"$work/$s.status"
}

# The places of each system made the same (see the top).
normalise_linux() {
  W=$work perl -pe 's{\Q$ENV{W}\E/ports/}{}g; s{\Q$ENV{W}\E/lstate/eep}{<STATE>}g; s{\d{8}-\d{6}}{<TIME>}g'
}
normalise_windows() {
  S=$(winepath -w "$wstate" 2>/dev/null) perl -pe '
    BEGIN { ($s2 = $ENV{S}) =~ s/\\/\\\\/g; }
    s{\Q$s2\E((?:\\\\[^\\"\s]*)*)}{"<STATE>" . ($1 =~ s|\\\\|/|gr)}ge;
    s{\Q$ENV{S}\E((?:\\[^\\"\s]*)*)}{"<STATE>" . ($1 =~ s|\\|/|gr)}ge;
    s{\b(COM\d)-port\b}{$1}g;
    s{\bradios\\\\}{radios/}g; s{\bradios\\}{radios/}g;
    s{\d{8}-\d{6}}{<TIME>}g'
}

# A folder's files, one a line: its name (the time of a backup made the
# same) and a digest of its bytes.
tree_of() {
  [ -d "$1" ] || return 0
  (cd "$1" && find . -type f -print0 | sort -z | xargs -0r sha256sum) |
    perl -pe 's{\d{8}-\d{6}}{<TIME>}g; s{/(COM\d)-port\.EEP$}{/$1.EEP}' | sort -k2
}

# A list whose order is the order in which a fleet's radios happened to be
# done, on either system, in one order: the lines of a text sorted, the
# lists of a JSON document.
in_any_order() {
  python3 - "$1" <<'PY'
import json, sys
path = sys.argv[1]
text = open(path, encoding="utf-8", errors="surrogateescape").read()
def sort_lists(v):
    if isinstance(v, list):
        return sorted((sort_lists(x) for x in v), key=lambda x: json.dumps(x, sort_keys=True))
    if isinstance(v, dict):
        return {k: sort_lists(x) for k, x in v.items()}
    return v
try:
    out = json.dumps(sort_lists(json.loads(text)))
except ValueError:
    out = "\n".join(sorted(text.split("\n")))
open(path, "w", encoding="utf-8", errors="surrogateescape").write(out)
PY
}

# compare [fleet|unordered]: the two sides' exit status, what they printed
# and their folders, the same; a fleet's radios go at once, so its lines
# are compared port by port (each line starts with its port); what lists
# the backups of a fleet in the order they were made, in_any_order.
compare() {
  local what by_port=${1:-}
  for what in status out err; do
    if [ "$what" = status ]; then
      cp "$work/windows.status" "$work/cases/w.status"; cp "$work/linux.status" "$work/cases/l.status"
    else
      normalise_windows <"$work/windows.$what" >"$work/cases/w.$what"
      normalise_linux <"$work/linux.$what" >"$work/cases/l.$what"
      if [ "$by_port" = fleet ] && [ "$what" = err ]; then
        sort -s -t: -k1,1 "$work/cases/w.err" -o "$work/cases/w.err"
        sort -s -t: -k1,1 "$work/cases/l.err" -o "$work/cases/l.err"
      elif [ "$by_port" = unordered ] && [ "$what" = out ]; then
        in_any_order "$work/cases/w.out"
        in_any_order "$work/cases/l.out"
      fi
    fi
    cmp -s "$work/cases/w.$what" "$work/cases/l.$what" ||
      fail "eep.exe and the Linux eep differ in their $what (< eep.exe, > Linux):
$(diff <(cat -v "$work/cases/w.$what") <(cat -v "$work/cases/l.$what") | head -20)
--- eep.exe said:
$(cat -v "$work/windows.err" | head -20)"
  done
  cmp -s <(tree_of "$work/windows") <(tree_of "$work/linux") ||
    fail "the folders differ (< eep.exe, > Linux): $(diff <(tree_of "$work/windows") <(tree_of "$work/linux"))"
  cmp -s <(tree_of "$wstate") <(tree_of "$work/lstate/eep") ||
    fail "the backups differ (< eep.exe, > Linux): $(diff <(tree_of "$wstate") <(tree_of "$work/lstate/eep"))"
}

# The radios of each side hold the same memory once their files are
# written.
same_memory() { cmp -s "$work/a.img" "$work/c.img" && cmp -s "$work/b.img" "$work/d.img"; }

# One line a case: its name | radio when it needs fresh radios, fleet when
# they go at once as well, unordered for a list of a fleet's backups | the file
# of the folder on standard input | the arguments ({A} and {B} the ports).
# The first read makes A.EEP and A.img on each side, the files the later
# cases start from; each case goes on from what the ones before left.
cases=(
  "read|radio||read --timeout 20 --port {A} --image A.img A.EEP"
  "read into a file that is there|radio||read --timeout 20 --port {A} A.EEP"
  "read several radios at once, the summary as JSON|fleet||read --json --timeout 20 --port {A} --port {B} radios"
  "check a table|||check A.EEP"
  "check an image from standard input||A.img|check -"
  "check a table with faults|||check BAD.EEP"
  "show|||show A.EEP"
  "show every channel of an image from standard input||A.img|show --all -"
  "show as JSON from standard input||A.EEP|show --json -"
  "show as CSV|||show --csv A.EEP"
  "show a file that is not there|||show NONE.EEP"
  "diff two tables|||diff A.EEP B.EEP"
  "diff as JSON, A from standard input||A.EEP|diff --json - B.EEP"
  "diff a table and a radio|radio||diff --timeout 20 B.EEP --port {A}"
  "sort to standard output|||sort -o - B.EEP"
  "sort by tone into another file|||sort --by tone -o S.EEP B.EEP"
  "sort in place, the old file kept|||sort B2.EEP"
  "pack an image from standard input to standard output||A.img|pack -o - -"
  "pack in place|||pack A2.EEP"
  "convert|||convert A.img C.EEP"
  "convert from standard input||A.img|convert - C2.EEP"
  "export-csv|||export-csv A.EEP A.csv"
  "export-csv from standard input to standard output||B.EEP|export-csv - -"
  "import-csv with the settings of a table|||import-csv --settings A.EEP A.csv I.EEP"
  "import-csv from standard input||BAD.csv|import-csv - I2.EEP"
  "import-csv into a table from channel 100|||import-csv --at 100 A.csv I.EEP"
  "write|radio||write --timeout 20 --port {A} B.EEP"
  "write --verify from standard input|radio|B.EEP|write --verify --timeout 20 --port {A} -"
  "write an image|radio||write --timeout 20 --port {A} A.img"
  "write --diff --yes|radio||write --diff --yes --timeout 20 --port {A} B.EEP"
  "write --diff with nothing to change|||write --diff --timeout 20 --port {A} B.EEP"
  "write --keep-settings|radio||write --keep-settings --timeout 20 --port {A} B.EEP"
  "write --verify several radios at once, the summary as JSON|fleet||write --verify --json --timeout 20 --port {A} --port {B} B.EEP"
  "write a table that does not open|||write --timeout 20 --port {A} BAD.EEP"
  "backups|unordered||backups"
  "backups as JSON|unordered||backups --json"
  "an unknown option|||sort --bye A.EEP"
)

# The files the cases start from, the same on both sides: B.EEP with
# channel 001 on another frequency and the beep off; B2.EEP out of order;
# BAD.EEP with a line that does not read, a control character in it;
# BAD.csv with a row out of the band.
make_inputs() {
  local s
  for s in windows linux; do
    LC_ALL=C sed 's/ 433\.5000 / 434.2500 /; s/^Beep: on\r$/Beep: off\r/' "$work/$s/A.EEP" >"$work/$s/B.EEP"
    LC_ALL=C sed 's/ 433\.5000 / 470.0000 /' "$work/$s/A.EEP" >"$work/$s/B2.EEP"
    cp "$work/$s/A.EEP" "$work/$s/A2.EEP"
    LC_ALL=C sed 's/^ 002 ch .*$/ 002 ch \x1b[2J 999.9/' "$work/$s/A.EEP" >"$work/$s/BAD.EEP"
    printf 'Location,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,Mode\r\n0,446.000000,,0.000000,,88.5,88.5,FM\r\n1,146.520000,,0.000000,,88.5,88.5,FM\r\n' \
      >"$work/$s/BAD.csv"
  done
  [ "$(grep -c -e ' 434\.2500 ' -e '^Beep: off' "$work/linux/B.EEP")" -eq 2 ] || fail "B.EEP was not made from A.EEP"
  grep -q $'\x1b' "$work/linux/BAD.EEP" || fail "BAD.EEP was not made from A.EEP"
}

check_com_links_once=
for line in "${cases[@]}"; do
  IFS='|' read -r case_name radios input args <<<"$line"
  case_started=$SECONDS
  case $radios in radio | fleet) fresh_radios ;; esac
  read -ra words <<<"$args"
  side windows "$input" "${words[@]}"
  if [ -z "$check_com_links_once" ]; then
    check_com_links
    check_com_links_once=1
  fi
  side linux "$input" "${words[@]}"
  compare "$radios"
  case $radios in radio | fleet) within 10 "each side's radios holding the same memory" same_memory ;; esac
  [ -s "$work/linux/B.EEP" ] || make_inputs
  echo "windows commands: $case_name: ok (exit status $(cat "$work/linux.status"), $((SECONDS - case_started)) s)"
done

# The fleet's write, the last transfer of the table, wrote both radios.
case_name="the radios written by the fleet"
cmp -s "$work/a.img" "$work/base.img" && fail "radio A holds what it held before the fleet's write"
cmp -s "$work/b.img" "$work/base.img" && fail "radio B holds what it held before the fleet's write"
echo "windows commands: $case_name: ok"

# Two radios in turn on one port: the port's link goes from the first
# radio to the second between the Enters, which come through a FIFO once
# the first radio is written.
case_name="write --repeat, two radios in turn"
case_started=$SECONDS
fresh_radios
said() { grep -qF -- "$2" "$work/$1.err"; }
repeat_side() {
  local s=$1 first=$2 second=$3 link=$4 pid
  ln -sfn "$work/$first.tty" "$link"
  rm -f "$work/enter"
  mkfifo "$work/enter"
  cp /dev/null "$work/$s.err"
  side "$s" "$work/enter" write --repeat --json --timeout 20 --port "{T}" B.EEP &
  pid=$!
  exec 7>"$work/enter"
  within 60 "the $s eep writing its first radio" said "$s" "Put the next radio in cloning mode"
  ln -sfn "$work/$second.tty" "$link"
  echo >&7
  within 60 "the $s eep writing its second radio" said "$s" "Radio 2: written"
  exec 7>&-
  wait "$pid" || fail "the $s eep's repeated write: $(cat "$work/$s.err")"
}
repeat_side windows a b "$work/turn.windows"
repeat_side linux c d "$work/ports/COM8"
compare
within 10 "each side's radios holding the same memory" same_memory
cmp -s "$work/a.img" "$work/base.img" && fail "the first radio was not written"
cmp -s "$work/b.img" "$work/base.img" && fail "the second radio was not written"
echo "windows commands: $case_name: ok ($((SECONDS - case_started)) s)"

# The ports are the system's own: COM5 and COM6 among them, as JSON.
case_name="ports as JSON"
side windows "" ports --json
[ "$(cat "$work/windows.status")" -eq 0 ] || fail "exit status $(cat "$work/windows.status"): $(cat "$work/windows.err")"
python3 -c '
import json, sys
d = json.load(open(sys.argv[1]))
names = {x["name"] for x in d["devices"]} | {x["node"] for x in d["devices"]}
sys.exit(0 if {"COM5", "COM6"} <= names else 1)' "$work/windows.out" ||
  fail "COM5 and COM6 not among the devices: $(cat "$work/windows.out")"
echo "windows commands: $case_name: ok"

echo "windows commands: every case ok in $((SECONDS - started)) s"
