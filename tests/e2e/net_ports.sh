#!/usr/bin/env bash
# The real eep through the real ser2net: each simulated radio's
# pseudo-terminal offered on 127.0.0.1 as rfc2217:// or socket://. Read,
# write and write --verify through each URL give what the direct device
# gives; a fleet mixes the device with both kinds, and writes eight radios
# through the server; the full screen
# shows the URL kept for COM1 and reads through it; ser2net killed in the
# middle of a read ends eep with the hang-up message, nothing written, exit 1.
set -euo pipefail
build=${1:?build directory}
eep="$build/eep"
source "$(dirname "$0")/lib/tmux.bash"
command -v ser2net >/dev/null || fail "ser2net is not installed (./test.sh installs it)"

sims=()
ser2net_pid=
cleanup() {
  [ -n "$ser2net_pid" ] && { kill "$ser2net_pid" 2>/dev/null || true; wait "$ser2net_pid" 2>/dev/null || true; }
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  t kill-server 2>/dev/null || true
  rm -rf "$work"
}
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"

# One radio a name, its pseudo-terminal at $work/NAME, its memory kept in
# $work/NAME.img.
start_radio() {
  local name=$1; shift
  "$build/eep-sim" --link "$work/$name" --image "$work/$name.img" "$@" >"$work/$name.sim" 2>&1 &
  sims+=($!)
  for _ in $(seq 50); do [ -e "$work/$name" ] && return 0; sleep 0.1; done
  fail "eep-sim $name did not start: $(cat "$work/$name.sim")"
}

# Free TCP ports on 127.0.0.1, below the kernel's range for ports it hands
# out itself: a port closed here is not given to another program's socket
# (a test of its own, a connection) before ser2net takes it.
free_ports() {
  python3 -c '
import random, socket, sys
low = int(open("/proc/sys/net/ipv4/ip_local_port_range").read().split()[0])
socks = []
for port in random.sample(range(max(1024, low - 16384), low), low - max(1024, low - 16384)):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        s.close()
        continue
    socks.append(s)
    if len(socks) == int(sys.argv[1]): break
print(" ".join(str(s.getsockname()[1]) for s in socks))' "$1"
}

# ser2net in the foreground, one endpoint for each radio named; the
# endpoints alternate between RFC 2217 and raw TCP, starting with the first
# kind given. url[NAME] is the URL of the radio's endpoint. Waits until every
# endpoint takes connections.
declare -A url
start_ser2net() {
  local kind=$1; shift
  local cfg="$work/ser2net.yaml" ports name accepter
  read -r -a ports < <(free_ports $#)
  : >"$cfg"
  for name in "$@"; do
    accepter="tcp,127.0.0.1,${ports[0]}"
    [ "$kind" = rfc2217 ] && accepter="telnet(rfc2217),$accepter"
    url[$name]="$kind://127.0.0.1:${ports[0]}"
    cat >>"$cfg" <<YAML
connection: &$name
  accepter: $accepter
  connector: serialdev,$work/$name,9600n82,local
  options:
    mdns: false
YAML
    ports=("${ports[@]:1}")
    if [ "$kind" = rfc2217 ]; then kind=socket; else kind=rfc2217; fi
  done
  ser2net -n -u -c "$cfg" -P "$work/ser2net.pid" >"$work/ser2net.log" 2>&1 &
  ser2net_pid=$!
  for port in $(grep -oE '127\.0\.0\.1,[0-9]+' "$cfg" | cut -d, -f2); do
    for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue 2; sleep 0.1; done
    fail "ser2net does not answer on $port: $(cat "$work/ser2net.log")"
  done
}

fleet=(f1 f2 f3 f4 f5 f6 f7 f8)
for name in direct rfc raw; do start_radio $name --demo-channels; done
start_radio slow --demo-channels --slow-at 3:100
for name in direct_w rfc_w raw_w one "${fleet[@]}"; do start_radio $name; done
start_ser2net rfc2217 rfc raw rfc_w raw_w slow one "${fleet[@]}"
[[ ${url[rfc]} == rfc2217://* && ${url[raw]} == socket://* ]] || fail "the endpoints' kinds: ${url[*]}"
# Each endpoint on the loopback address only.
if command -v ss >/dev/null; then
  listening=$(ss -Hltnp | grep "pid=$ser2net_pid," || true)
  [ "$(grep -c . <<<"$listening")" = "${#url[@]}" ] || fail "ser2net listens on: $listening"
  grep -vE '127\.0\.0\.1:[0-9]+ ' <<<"$listening" && fail "ser2net listens beyond 127.0.0.1"
fi

# Read: the table and the image alike from the device and from each URL.
port_of() { if [ "$1" = direct ] || [ "$1" = direct_w ]; then echo "$work/$1"; else echo "${url[$1]}"; fi; }
for via in direct rfc raw; do
  port=$(port_of $via)
  "$eep" read --timeout 10 --port "$port" --image "$work/$via.read.img" "$work/$via.eep" 2>"$work/$via.read.log" \
    || fail "read through $port: $(cat "$work/$via.read.log")"
done
for via in rfc raw; do
  cmp -s "$work/direct.eep" "$work/$via.eep" || fail "the table read through $via differs"
  cmp -s "$work/direct.read.img" "$work/$via.read.img" || fail "the image read through $via differs"
  grep -qF "Reading the radio on ${url[$via]} (COM1)" "$work/$via.read.log" || fail "the read does not name ${url[$via]}"
done

# A fleet mixes the device and the network ports: each radio's file named
# after its device, or its host and port, and alike.
"$eep" read --timeout 10 --port "$work/direct" --port "${url[rfc]}" --port "${url[raw]}" "$work/all" \
  2>"$work/all.read.log" || fail "the mixed fleet read: $(cat "$work/all.read.log")"
for via in rfc raw; do
  name=${url[$via]#*://}
  cmp -s "$work/direct.eep" "$work/all/${name/:/-}.EEP" || fail "$via: $(ls "$work/all")"
done
cmp -s "$work/direct.eep" "$work/all/direct.EEP" || fail "the device: $(ls "$work/all")"

# Write --verify a changed table into blank radios: the radios end up
# holding the same memory, and the table reads back the same.
"$eep" export-csv "$work/direct.eep" "$work/table.csv" 2>/dev/null
sed -i 's/^1,CH001,433.500000/1,CH001,434.125000/' "$work/table.csv"
"$eep" import-csv "$work/table.csv" "$work/new.eep" 2>/dev/null || fail "import-csv"
cmp -s "$work/direct.eep" "$work/new.eep" && fail "the table to write is the one read: nothing was changed"
for via in direct_w rfc_w raw_w; do
  port=$(port_of $via)
  "$eep" write --verify --timeout 10 --port "$port" "$work/new.eep" 2>"$work/$via.write.log" \
    || fail "write --verify through $port: $(cat "$work/$via.write.log")"
  grep -qF "Verified: every page written reads back the same" "$work/$via.write.log" || fail "$via: not verified"
  "$eep" read --timeout 10 --port "$port" "$work/$via.back.eep" 2>/dev/null || fail "read back through $port"
  cmp -s "$work/new.eep" "$work/$via.back.eep" || fail "$via: the table read back differs"
done
# A radio keeps its memory in its image file, written as it stores.
same_memory() {
  for _ in $(seq 20); do cmp -s "$work/$1.img" "$work/$2.img" && return 0; sleep 0.1; done
  fail "the radio $2 holds other bytes than $1"
}
same_memory direct_w rfc_w
same_memory direct_w raw_w

# The fleet: eight radios through the server, four of each kind, named in
# a --ports-from file and written in one run, each as the direct device was; and in about the time of one
# (generously bounded here; the benchmark measures it).
ms() { echo $(($(date +%s%N) / 1000000)); }
t0=$(ms)
"$eep" write --timeout 10 --port "${url[one]}" "$work/new.eep" 2>"$work/one.write.log" \
  || fail "write through ${url[one]}: $(cat "$work/one.write.log")"
t1=$(ms)
{ echo "# the fleet on the server"; for name in "${fleet[@]}"; do echo "${url[$name]}"; done; } >"$work/fleet.ports"
"$eep" write --timeout 10 --ports-from "$work/fleet.ports" "$work/new.eep" 2>"$work/fleet.write.log" \
  || fail "the fleet write: $(cat "$work/fleet.write.log")"
t2=$(ms)
grep -qF "Summary: 8 of 8 radios written" "$work/fleet.write.log" || fail "the fleet's summary: $(cat "$work/fleet.write.log")"
for name in one "${fleet[@]}"; do same_memory direct_w "$name"; done
[ $((t2 - t1)) -le $((2 * (t1 - t0) + 2000)) ] || fail "eight radios took $((t2 - t1)) ms, one $((t1 - t0)) ms"

# eep ports lists a network port as COM1, and the full screen's COM PORT
# dialog shows it, keeps it on OK, and reads the radio through it.
"$eep" ports --set com1 "${url[rfc]}" 2>"$work/ports.log" || fail "ports --set: $(cat "$work/ports.log")"
"$eep" ports >/dev/null 2>"$work/ports.log" || fail "eep ports: $(cat "$work/ports.log")"
grep -qxF "COM1 is ${url[rfc]} (EEP.CFG), a port on the network" "$work/ports.log" || fail "eep ports: $(cat "$work/ports.log")"
cp "$work/EEP.CFG" "$work/EEP.CFG.before"
t new-session -d -s "$pane" -x 80 -y 25 \
  "env -u EEP_COM1 -u EEP_COM2 EEP_HOME=$work EEP_DUMP_DIR=$work XDG_STATE_HOME=$work $eep; echo exit=\$?; sleep 30"
wait_for "UNTITLED"
t send-keys -t "$pane" M-m
wait_for "Com port"
t send-keys -t "$pane" c
wait_for "Device: rfc2217://"
screen | grep -qE "Device: rfc2217://[.0-9]*:${url[rfc]##*:} " || fail "the COM PORT dialog does not show ${url[rfc]}"
t send-keys -t "$pane" Enter
for _ in $(seq 50); do screen | grep -qF "Device: " || break; sleep 0.1; done
cmp -s "$work/EEP.CFG" "$work/EEP.CFG.before" || fail "OK changed EEP.CFG: $(cat -v "$work/EEP.CFG")"
radio_command r
wait_for " 001 ch │ 433.5000"
t send-keys -t "$pane" M-x
wait_for "exit=0"
t kill-session -t "$pane"

# ser2net killed in the middle of a read: the hang-up message, nothing
# written, exit 1, well within the time-out. The radio answers slowly so
# that the read is under way when the server goes.
mkdir "$work/slow.state"
set +e
XDG_STATE_HOME="$work/slow.state" "$eep" read --timeout 20 --port "${url[slow]}" "$work/slow.eep" 2>"$work/slow.log" &
reader=$!
for _ in $(seq 100); do grep -q "Reading channel 1 of" "$work/slow.log" && break; sleep 0.05; done
grep -q "Reading channel 1 of" "$work/slow.log" || fail "the read never reached its first channel: $(cat "$work/slow.log")"
kill "$ser2net_pid"
start=$SECONDS
wait "$reader"
status=$?
set -e
wait "$ser2net_pid" 2>/dev/null || true
ser2net_pid=
[ $status = 1 ] || fail "eep read ended with $status after ser2net went: $(cat "$work/slow.log")"
[ $((SECONDS - start)) -lt 10 ] || fail "eep read took $((SECONDS - start)) s to see the hang-up"
grep -qF "The connection on ${url[slow]} was lost (hang-up)." "$work/slow.log" || fail "no hang-up message: $(cat "$work/slow.log")"
[ -e "$work/slow.eep" ] && fail "a table was written though the read failed"
[ -z "$(find "$work/slow.state" -type f)" ] || fail "the failed read left $(find "$work/slow.state" -type f)"
echo "e2e net_ports: ok"
