#!/usr/bin/env bash
# A club's day: a peer's CSV list of 69 memories (Locations 1-69) is
# imported, written into three radios at once that keep their own settings,
# into a fourth with --write-default-settings that takes the list's default
# ones; then the full screen in tmux writes the same table into a fifth
# radio, answering Yes to whether it keeps its own settings. Each write's
# backup holds what its radio holds after it.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"

sims=()
cleanup() {
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  t kill-server 2>/dev/null || true
  rm -rf "$work"
}
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work/state"

# Five radios, each with settings of its own: one setting line each.
own=("LCD Display: Channel" "Beep: off" "Lamp mode: Hold" "Power: Low" "Key Lock: on")
default=("LCD Display: Frequency" "Beep: on" "Lamp mode: 5sec timer" "Power: High" "Key Lock: off")
for n in 1 2 3 4 5; do
  "$build/eep-sim" --no-pace --demo-channels --link "$work/radio$n" >"$work/sim$n.out" 2>&1 &
  sims+=($!)
done
for n in 1 2 3 4 5; do
  for _ in $(seq 50); do [ -e "$work/radio$n" ] && break; sleep 0.1; done
  [ -e "$work/radio$n" ] || fail "eep-sim $n did not start"
  "$eep" read --port "$work/radio$n" "$work/demo$n.eep" 2>/dev/null || fail "reading radio $n"
  i=$((n - 1))
  sed "s/^${default[$i]}\r\$/${own[$i]}\r/" "$work/demo$n.eep" >"$work/own$n.eep"
  grep -qF "${own[$i]}" "$work/own$n.eep" || fail "own$n.eep lacks ${own[$i]}"
  "$eep" write --port "$work/radio$n" "$work/own$n.eep" 2>/dev/null || fail "giving radio $n its settings"
done

# The peer's list, as its programmer saves it.
{
  echo "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE"
  for n in $(seq 1 69); do
    khz=$((433075 + 25 * (n - 1)))
    printf '%d,LPD %d,%d.%03d000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,25.00,,,,,,,\r\n' \
      "$n" "$n" $((khz / 1000)) $((khz % 1000))
  done
} >"$work/lpd.csv"
"$eep" import-csv "$work/lpd.csv" "$work/club.eep" 2>"$work/import.err" || fail "import-csv: $(cat "$work/import.err")"
grep -qxF "Locations 1-69 into channels 001-069; channel 000 left blank" "$work/import.err" \
  || fail "the import does not say where the rows went: $(cat "$work/import.err")"

# Three radios at once: each keeps its own settings, and says so.
"$eep" write --verify --port "$work/radio1" --port "$work/radio2" --port "$work/radio3" "$work/club.eep" \
  >"$work/fleet.out" 2>"$work/fleet.err" || fail "the fleet write: $(cat "$work/fleet.err")"
[ "$(grep -cF "club.eep holds only the default settings: each radio keeps its own" "$work/fleet.err")" = 1 ] \
  || fail "the kept settings are not said once: $(cat "$work/fleet.err")"
grep -qF "Summary: 3 of 3 radios written and verified, their settings kept" "$work/fleet.err" \
  || fail "the summary: $(cat "$work/fleet.err")"

# The fourth takes the list's default settings on purpose.
"$eep" write --write-default-settings --verify --port "$work/radio4" "$work/club.eep" 2>"$work/four.err" \
  || fail "the fourth write: $(cat "$work/four.err")"
grep -qF "holds only the default settings" "$work/four.err" && fail "the fourth kept its settings"
grep -qF "Verified: every page written reads back the same" "$work/four.err" || fail "$(cat "$work/four.err")"

for n in 1 2 3 4; do
  "$eep" read --port "$work/radio$n" "$work/after$n.eep" 2>/dev/null || fail "reading radio $n back"
  i=$((n - 1))
  want="${own[$i]}"; [ "$n" = 4 ] && want="${default[$i]}"
  grep -qF "$want" "$work/after$n.eep" || fail "radio $n: no '$want' after the write"
  # The channels are the list's: 69 and 000 blank.
  "$eep" diff "$work/club.eep" "$work/after$n.eep" >"$work/diff$n.out" 2>&1 && same=0 || same=$?
  if [ "$n" = 4 ]; then
    [ "$same" = 0 ] || fail "radio 4 differs from the list: $(cat "$work/diff$n.out")"
  else
    grep -qxF "0 channels and 1 setting differ" "$work/diff$n.out" || fail "radio $n: $(cat "$work/diff$n.out")"
  fi
done

# Each kept write's backup holds what its radio holds after it, its own
# settings too; the fourth's the defaults it wrote.
backups=$("$eep" backups 2>/dev/null)
for n in 1 2 3 4; do
  b=$(grep -- "radio$n-write" <<<"$backups" | tail -1 || true)
  [ "$n" = 4 ] && b=$(grep -- "-write" <<<"$backups" | tail -1 || true)
  [ -n "$b" ] || fail "no write backup of radio $n: $backups"
  "$eep" diff "$b" "$work/after$n.eep" >"$work/backup$n.out" 2>&1 \
    || fail "radio $n's backup is not what it holds: $(cat "$work/backup$n.out")"
done

# The full screen: the same table, Write, Yes to keeping the radio's settings.
t new-session -d -s "$pane" -x 80 -y 25 \
  "cd $work && EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work/state $eep --com1 $work/radio5 club.eep; echo exit=\$?; sleep 30"
wait_for "club.eep"
t send-keys -t "$pane" M-r
wait_for "Read all channels from the radio"
t send-keys -t "$pane" w
wait_for "The table has only the default settings.  Keep the radio's own"
screen | grep -qF "Set radio to cloning mode" && fail "the cloning question came first"
t send-keys -t "$pane" y
wait_for "Set radio to cloning mode(U/D+PTT+PWR) and connect to PC thru"
t send-keys -t "$pane" y
wait_for "Wrote 69 channels to the radio on"
wait_for "; its settings kept"
t send-keys -t "$pane" M-x
wait_for "exit=0"
"$eep" read --port "$work/radio5" "$work/after5.eep" 2>/dev/null || fail "reading radio 5 back"
grep -qF "${own[4]}" "$work/after5.eep" || fail "radio 5 lost its '${own[4]}'"
"$eep" diff "$work/club.eep" "$work/after5.eep" >"$work/diff5.out" 2>&1 || true
grep -qxF "0 channels and 1 setting differ" "$work/diff5.out" || fail "radio 5: $(cat "$work/diff5.out")"
b=$("$eep" backups 2>/dev/null | grep -- "-write" | tail -1)
"$eep" diff "$b" "$work/after5.eep" >"$work/backup5.out" 2>&1 \
  || fail "radio 5's backup is not what it holds: $(cat "$work/backup5.out")"
echo "e2e club_day: ok"
