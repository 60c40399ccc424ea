# Shared by the Windows end-to-end tests: a scratch folder, the Linux
# simulated radios on pseudo-terminals, the prefix's COM ports pointed at
# them, wine programs run with a time-out, a private tmux server whose pane
# holds a wine console, and waits that say which one ran out. Everything
# started here goes on every way out: the wine server (and with it every
# program of the prefix), the radios, the tmux server, the scratch folder.
#   linux=BUILD; source tests/windows/lib/e2e.bash
#   (then: case_name, fail, within, bounded, run_wine, start_sim, stop_sim,
#    point_com_ports, t, screen, wait_screen, prefix_programs, user_folder)
work=$(mktemp -d "${TMPDIR:-/tmp}/eep-wine-e2e-XXXXXX")
sock="eep-wine-e2e-$$-$RANDOM"
pane=wine
case_name="start"
sock_path=
declare -A sims=()

t() { tmux -L "$sock" "$@"; }

stop_sim() {
  local pid=${sims[$1]:-}
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  unset "sims[$1]"
}

# The wine server goes before the radios: it may hold a radio's
# pseudo-terminal, which the radio's end would hang up.
e2e_cleanup() {
  timeout 30 wineserver -k >/dev/null 2>&1 || true
  local name
  for name in "${!sims[@]}"; do stop_sim "$name"; done
  t kill-server 2>/dev/null || true
  [ -z "$sock_path" ] || rm -f "$sock_path"
  rm -rf "$work"
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# A session that lives as long as the script, so the tmux server never
# exits between one pane and the next.
t new-session -d -s keeper -x 80 -y 25 "sleep 100000"
sock_path=$(t display-message -p '#{socket_path}')

# The pane's screen as text (empty when there is no pane).
screen() { t capture-pane -p -t "$pane" 2>/dev/null || true; }

# Ends the run with the case that failed, the reason, and what the pane and
# the radios showed.
fail() {
  echo "windows e2e: FAIL ($case_name): $*"
  local shown
  shown=$(screen)
  [ -z "$shown" ] || printf -- '--- screen:\n%s\n' "$shown"
  local name
  for name in "${!sims[@]}"; do
    [ -s "$work/$name.sim.out" ] && printf -- '--- radio %s said:\n%s\n' "$name" "$(cat "$work/$name.sim.out")"
  done
  exit 1
}

# within SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until
# it succeeds; fails naming WHAT when SECONDS have gone by first.
within() {
  local seconds=$1 what=$2; shift 2
  local end=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $end ] || fail "$what: not within $seconds s"
    sleep 0.1
  done
}

# bounded SECONDS WHAT COMMAND...: COMMAND, its standard input empty; its
# exit status in $ran, failing only when it outlives SECONDS.
ran=0
bounded() {
  local seconds=$1 what=$2; shift 2
  ran=0
  timeout -k 5 "$seconds" "$@" </dev/null || ran=$?
  [ $ran -ne 124 ] && [ $ran -ne 137 ] || fail "$what did not end within $seconds s"
}

# run_wine SECONDS WHAT PROGRAM ARGUMENTS...: the same for a wine program.
run_wine() {
  local seconds=$1 what=$2; shift 2
  bounded "$seconds" "$what" wine "$@"
}

# start_sim NAME OPTIONS...: the Linux eep-sim on a pseudo-terminal of its
# own, linked at $work/NAME.tty; the pseudo-terminal's path in $sim_pty.
sim_pty=
start_sim() {
  local name=$1; shift
  rm -f "$work/$name.tty"
  "${linux:?}/eep-sim" --link "$work/$name.tty" "$@" >"$work/$name.sim.out" 2>&1 &
  sims[$name]=$!
  within 10 "radio $name's pseudo-terminal ($work/$name.tty)" test -e "$work/$name.tty"
  sim_pty=$(readlink -f "$work/$name.tty")
}

# point_com_ports COMn=DEVICE...: each COM port of the prefix on a Unix
# device. Wine makes dosdevices/comN from its Ports key when its server
# starts (and would put the serial devices it finds there), so the key is
# set and the server let go; the links are checked once a program has run
# (check_com_links).
declare -A com_links=()
point_com_ports() {
  local reg=$work/ports.reg pair
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n' >"$reg"
  for pair in "$@"; do
    printf '"%s"="%s"\r\n' "${pair%%=*}" "${pair#*=}" >>"$reg"
    com_links[${pair%%=*}]=${pair#*=}
  done
  run_wine 60 "regedit putting the COM ports in the registry" regedit /S "Z:${reg//\//\\}"
  [ $ran -eq 0 ] || fail "regedit could not put the COM ports in the registry (exit status $ran)"
  timeout 60 wineserver -w || fail "the wine server did not end within 60 s of regedit"
}

links_to() { [ "$(readlink "$1" 2>/dev/null)" = "$2" ]; }
check_com_links() {
  local com link
  for com in "${!com_links[@]}"; do
    link=$WINEPREFIX/dosdevices/${com,,}
    within 10 "$link linked to ${com_links[$com]}" links_to "$link" "${com_links[$com]}"
  done
}

# wait_screen TEXT [SECONDS]: until the pane shows TEXT (20 s by default:
# wine is slower to start than a Linux program).
wait_screen() {
  local seconds=${2:-20} end
  end=$((SECONDS + seconds))
  until screen | grep -qF -- "$1"; do
    [ $SECONDS -lt $end ] || fail "never saw on the screen within $seconds s: $1"
    sleep 0.1
  done
}

# The processes of this prefix whose command line names PROGRAM (one pid a
# line): wine's programs carry WINEPREFIX in their environment.
prefix_programs() {
  local p
  for p in /proc/[0-9]*; do
    { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
    { tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | grep -qiF -- "$1" && echo "${p#/proc/}"
  done
  return 0
}

# The Windows user's folder in the prefix (drive_c/users/NAME).
user_folder() { echo "$WINEPREFIX/drive_c/users/$(id -un)"; }
