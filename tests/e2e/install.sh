#!/usr/bin/env bash
# cmake --install into a temporary prefix (DESTDIR): the installed eep
# finds its help in ../share/eep, makes EEP.CFG in the XDG config directory,
# and a device kept there with `eep ports --set` is what the next start
# reads the installed eep-sim through, without the full screen and in it.
# A copy whose help files are gone says where it looked for them.
set -euo pipefail
tree=$(cd "${1:?build directory}" && pwd)
source "$(dirname "$0")/lib/tmux.bash"

dest="$work/dest"
DESTDIR="$dest" cmake --install "$tree" --prefix /usr >"$work/install.log" 2>&1 || fail "install: $(cat "$work/install.log")"
for f in bin/eep bin/eep-sim share/eep/TALVIR.R70 share/eep/HYPE.R70 share/man/man1/eep.1.gz share/man/man1/eep-sim.1.gz \
         share/bash-completion/completions/eep share/zsh/site-functions/_eep share/doc/eep/README.md \
         share/doc/eep/LICENSE share/doc/eep/copyright share/doc/eep/changelog.Debian.gz \
         share/eep/schema/eep-summary.schema.json share/eep/schema/eep-show.schema.json; do
  [ -f "$dest/usr/$f" ] || fail "not installed: /usr/$f"
done
bin="$dest/usr/bin"
build="$bin"  # start_sim runs the installed eep-sim
[ "$("$bin/eep" --version)" = "$("$tree/eep" --version)" ] || fail "installed version: $("$bin/eep" --version)"

# A fresh user: nothing but the XDG directories under $work.
env_of_user="HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state"
run_eep() { env -u EEP_HOME -u EEP_COM1 -u EEP_COM2 -u EEP_DUMP_DIR -u EEP_PORTS_ROOT $env_of_user "$bin/eep" "$@"; }
mkdir -p "$work/home"

start_sim --demo-channels --no-pace
run_eep ports --set com1 "$work/radio.tty" 2>"$work/set.err" || fail "ports --set: $(cat "$work/set.err")"
cfg="$work/config/eep/EEP.CFG"
[ "$(cat "$cfg")" = "$(printf 'Default Com Port : COM1\r\nCOM1 Device : %s\r' "$work/radio.tty")" ] \
  || fail "EEP.CFG: $(cat -v "$cfg")"
[ "$(stat -c %a "$work/config/eep")" = 700 ] || fail "config directory mode $(stat -c %a "$work/config/eep")"
run_eep read --timeout 30 "$work/headless.eep" 2>"$work/read.err" || fail "read through the kept device: $(cat "$work/read.err")"
grep -q "^ 000 ch" "$work/headless.eep" || fail "the read file has no channel 000"

t new-session -d -s "$pane" -x 80 -y 25 \
  "env -u EEP_HOME -u EEP_COM1 -u EEP_COM2 $env_of_user EEP_DUMP_DIR=$work '$bin/eep'; echo exit=\$?; sleep 30"
wait_for "UNTITLED"
t send-keys -t "$pane" F1
wait_for "/usr/share/eep/TALVIR.R70"
wait_for "Table of Contents"
t send-keys -t "$pane" Escape
radio_command r
wait_for " 000 ch │ 446.0000"
# The COM PORT dialog names the device kept for COM1.
t send-keys -t "$pane" M-m
wait_for "Com port"
t send-keys -t "$pane" c
wait_for "Device: "
screen | grep -F "Device: " | grep -qF "/radio.tty" || fail "the COM PORT dialog does not show the kept device"
t send-keys -t "$pane" Escape
t send-keys -t "$pane" M-x
wait_for "exit=0"
t kill-session -t "$pane"
stop_sim

# Without its help files the program says where it looked.
rm -r "$dest/usr/share/eep"
t new-session -d -s "$pane" -x 80 -y 25 "env -u EEP_HOME $env_of_user '$bin/eep'; sleep 30"
wait_for "UNTITLED"
t send-keys -t "$pane" F1
wait_for "cannot open help file"
wait_for "looked in"
screen | tr -d '\n' | grep -qF "/usr/share/eep/" || fail "the message does not name /usr/share/eep/"
echo "e2e install: ok"
