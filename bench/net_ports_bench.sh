#!/usr/bin/env bash
# Reads and writes a radio with all 244 channels in use through ser2net on
# the loopback, as rfc2217:// and as socket://, beside the same radio's
# pseudo-terminal in the same run, and prints the wall time of each against
# the direct device's: once with ser2net's defaults, once with its
# character delay off (chardelay: false, which passes what the radio sends
# on at once instead of two characters' time later). Then the fleet: eep
# write on one radio through ser2net, and on eight at once through eight
# endpoints of the server. Each figure is the best of --runs runs (default 3).
#   cmake --build build --target eep eep-sim && bench/net_ports_bench.sh build
set -euo pipefail
build=${1:?usage: net_ports_bench.sh BUILD-DIRECTORY [--runs N]}
runs=3
[ "${2:-}" = --runs ] && runs=${3:?--runs needs a number}
eep="$build/eep"
command -v ser2net >/dev/null || { echo "net_ports_bench: ser2net is not installed" >&2; exit 1; }
[ -x "$eep" ] && [ -x "$build/eep-sim" ] || { echo "net_ports_bench: no eep and eep-sim in $build" >&2; exit 1; }

work=$(mktemp -d /tmp/eep-bench-XXXXXX)
sims=()
ser2net_pid=
cleanup() {
  [ -n "$ser2net_pid" ] && { kill "$ser2net_pid" 2>/dev/null || true; wait "$ser2net_pid" 2>/dev/null || true; }
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"
die() { echo "net_ports_bench: $*" >&2; exit 1; }

start_radio() {
  "$build/eep-sim" --link "$work/$1" --image "$work/$1.img" >"$work/$1.sim" 2>&1 &
  sims+=($!)
  for _ in $(seq 50); do [ -e "$work/$1" ] && return 0; sleep 0.1; done
  die "eep-sim $1 did not start: $(cat "$work/$1.sim")"
}

# The table: every channel in use.
source "$(dirname "$0")/full_table.sh"
full_table "$eep" "$work" || die "no table"

fleet=(f1 f2 f3 f4 f5 f6 f7 f8)
for name in radio "${fleet[@]}"; do start_radio "$name"; done

# For the radio an endpoint of each kind with ser2net's defaults and one of
# each without the character delay; one for each of the fleet, without it,
# the fleet's alternating between the kinds.
read -r -a ports < <(python3 -c '
import socket
socks = [socket.socket() for _ in range(12)]
for s in socks: s.bind(("127.0.0.1", 0))
print(" ".join(str(s.getsockname()[1]) for s in socks))')
declare -A url
endpoint() {  # KIND RADIO NAME PORT [OPTION]
  local accepter="tcp,127.0.0.1,$4"
  [ "$1" = rfc2217 ] && accepter="telnet(rfc2217),$accepter"
  url[$3]="$1://127.0.0.1:$4"
  printf 'connection: &%s\n  accepter: %s\n  connector: serialdev,%s,9600n82,local\n  options:\n    mdns: false\n' \
    "$3" "$accepter" "$work/$2"
  [ -z "${5:-}" ] || printf '    %s\n' "$5"
}
{
  endpoint rfc2217 radio rfc "${ports[0]}"
  endpoint socket radio raw "${ports[1]}"
  endpoint rfc2217 radio rfc_now "${ports[2]}" "chardelay: false"
  endpoint socket radio raw_now "${ports[3]}" "chardelay: false"
  for i in "${!fleet[@]}"; do
    kind=rfc2217
    [ $((i % 2)) = 1 ] && kind=socket
    endpoint $kind "${fleet[$i]}" "${fleet[$i]}" "${ports[$((i + 4))]}" "chardelay: false"
  done
} >"$work/ser2net.yaml"
ser2net -n -u -c "$work/ser2net.yaml" -P "$work/ser2net.pid" >"$work/ser2net.log" 2>&1 &
ser2net_pid=$!
for port in "${ports[@]}"; do
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue 2; sleep 0.1; done
  die "ser2net does not answer on $port: $(cat "$work/ser2net.log")"
done

now() { date +%s.%N; }
# The best wall time of eep ARGS... over the runs, in seconds.
best=
best_of() {
  best=
  local t0 t1 s
  for _ in $(seq "$runs"); do
    t0=$(now)
    "$eep" "$@" 2>"$work/run.log" || die "eep $*: $(cat "$work/run.log")"
    t1=$(now)
    s=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.6f", b - a }')
    if [ -z "$best" ] || awk -v s="$s" -v b="$best" 'BEGIN { exit !(s < b) }'; then best=$s; fi
  done
}
line() { printf '%-6s %-46s wall %7.3f s = %.4f x %s\n' "$1" "$2" "$3" "$(awk -v a="$3" -v b="$4" 'BEGIN { print a / b }')" "$5"; }

echo "a radio with 244 channels in use, paced at 9600 bit/s; best of $runs runs"
for what in write read; do  # the write first: the read then has every page to read
  args=("$work/out.eep")
  [ $what = write ] && args=("$work/table.eep")
  best_of $what --port "$work/radio" "${args[@]}"
  direct=$best
  line $what "$work/radio" "$direct" "$direct" "the device"
  for via in rfc raw rfc_now raw_now; do
    how="ser2net's defaults"
    [[ $via == *_now ]] && how="chardelay: false"
    best_of $what --port "${url[$via]}" "${args[@]}"
    line $what "${url[$via]} ($how)" "$best" "$direct" "the device"
  done
done

echo "eep write on one radio through ser2net (chardelay: false), and on eight at once"
best_of write --port "${url[f1]}" "$work/table.eep"
one=$best
line one "${url[f1]}" "$one" "$one" "one"
fleet_ports=()
for name in "${fleet[@]}"; do fleet_ports+=(--port "${url[$name]}"); done
best_of write "${fleet_ports[@]}" "$work/table.eep"
line fleet "8 endpoints (4 rfc2217://, 4 socket://)" "$best" "$one" "one"
