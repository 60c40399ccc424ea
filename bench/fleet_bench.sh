#!/usr/bin/env bash
# A fleet of many radios in the one eep process: writes a table with all 244
# channels in use into one eep-sim, then into 256 and into 1,024 at once
# (each eep-sim a radio of its own on its own pseudo-terminal, paced at 9600
# bit/s), and prints for each run the wall time against the one radio's,
# when the last radio heard its first byte, and eep's processor time and
# peak memory, in all and for each radio. The goals: 256 radios within
# 1.05 x the one radio's time, 1,024 within 1.10 x, every radio's first
# byte within 1 s of the start.
#   cmake --build build --target eep eep-sim && bench/fleet_bench.sh build [--sizes "256 1024"]
set -euo pipefail
build=${1:?usage: fleet_bench.sh BUILD-DIRECTORY [--sizes "N ..."]}
sizes="256 1024"
[ "${2:-}" = --sizes ] && sizes=${3:?--sizes needs the fleet sizes}
eep="$build/eep"
[ -x "$eep" ] && [ -x "$build/eep-sim" ] || { echo "fleet_bench: no eep and eep-sim in $build" >&2; exit 1; }
command -v python3 >/dev/null || { echo "fleet_bench: python3 is needed" >&2; exit 1; }

largest=1
for n in $sizes; do [ "$n" -gt "$largest" ] && largest=$n; done
# Each eep-sim holds a pseudo-terminal; eep holds every port and a few files.
pty_max=$(cat /proc/sys/kernel/pty/max 2>/dev/null || echo 4096)
pty_used=$(cat /proc/sys/kernel/pty/nr 2>/dev/null || echo 0)
[ $((pty_max - pty_used)) -gt "$largest" ] ||
  { echo "fleet_bench: $largest radios need as many pseudo-terminals; $((pty_max - pty_used)) are free (kernel.pty.max $pty_max)" >&2; exit 1; }
[ "$(ulimit -Hn)" = unlimited ] || [ "$(ulimit -Hn)" -gt $((largest + 64)) ] ||
  { echo "fleet_bench: $largest ports need more open files than the hard limit of $(ulimit -Hn) (ulimit -Hn)" >&2; exit 1; }

work=$(mktemp -d /tmp/eep-fleet-bench-XXXXXX)
sims=()
cleanup() {
  for p in "${sims[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${sims[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export EEP_HOME="$work" EEP_DUMP_DIR="$work" XDG_STATE_HOME="$work"
die() { echo "fleet_bench: $*" >&2; exit 1; }

# The table: every channel in use.
source "$(dirname "$0")/lib/full_table.bash"
full_table "$eep" "$work/table.eep" "$work"

# The radios: r0 for the one radio, r1 ... for the fleets (the largest
# fleet's radios, the smaller fleets take the first of them). Each logs the
# requests it hears, so that its first byte can be timed.
mkdir "$work/radios"
for i in $(seq 0 "$largest"); do
  "$build/eep-sim" --link "$work/radios/r$i" --log "$work/radios/r$i.log" >/dev/null 2>"$work/radios/r$i.sim" &
  sims+=($!)
done
for i in $(seq 0 "$largest"); do
  for _ in $(seq 100); do [ -e "$work/radios/r$i" ] && break; sleep 0.05; done
  [ -e "$work/radios/r$i" ] || die "eep-sim r$i did not start: $(cat "$work/radios/r$i.sim")"
done

# One run: eep write on radios FIRST to LAST, timed; the first byte of each
# radio is the moment its log first grows.
python3 - "$eep" "$work" "$sizes" <<'PY'
import os, subprocess, sys, time

eep, work, sizes = sys.argv[1], sys.argv[2], [int(n) for n in sys.argv[3].split()]
radios = os.path.join(work, "radios")

def run(first, last):
    logs = [os.path.join(radios, f"r{i}.log") for i in range(first, last + 1)]
    start_sizes = [os.path.getsize(l) if os.path.exists(l) else 0 for l in logs]
    args = [eep, "write"]
    for i in range(first, last + 1):
        args += ["--port", os.path.join(radios, f"r{i}")]
    args.append(os.path.join(work, "table.eep"))
    t0 = time.monotonic()
    p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "eep.err"), "w"))
    first_byte = [None] * len(logs)
    while True:
        pid, status, usage = os.wait4(p.pid, os.WNOHANG)  # this eep's own figures
        now = time.monotonic() - t0
        for k, l in enumerate(logs):
            if first_byte[k] is None and os.path.getsize(l) > start_sizes[k]:
                first_byte[k] = now
        if pid:
            break
        time.sleep(0.01)
    wall = time.monotonic() - t0
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"fleet_bench: eep write on {len(logs)} radios ended with {p.returncode}: "
                 + open(os.path.join(work, "eep.err")).read()[-2000:])
    cpu = usage.ru_utime + usage.ru_stime
    rss = usage.ru_maxrss
    return wall, max(f for f in first_byte if f is not None) if any(first_byte) else None, \
        first_byte.count(None), cpu, rss

one_wall, one_first, _, one_cpu, one_rss = run(0, 0)
print("eep write of 244 channels, each radio an eep-sim paced at 9600 bit/s")
print(f"   1 radio   wall {one_wall:7.3f} s              first byte {one_first:5.3f} s   "
      f"cpu {one_cpu:6.3f} s   peak {one_rss / 1024:7.1f} MB")
goals = {256: 1.05, 1024: 1.10}
failed = False
for n in sizes:
    wall, first, silent, cpu, rss = run(1, n)
    goal = goals.get(n)
    ratio = wall / one_wall
    ok = (goal is None or ratio <= goal) and silent == 0 and first is not None and first <= 1.0
    failed = failed or not ok
    print(f"{n:4d} radios  wall {wall:7.3f} s = {ratio:5.3f} x"
          + (f" (goal {goal:.2f})" if goal else "            ")
          + f"   last first byte {first:5.3f} s   cpu {cpu:6.3f} s ({cpu / n * 1000:5.2f} ms a radio)"
          + f"   peak {rss / 1024:7.1f} MB ({(rss - one_rss) / max(n - 1, 1):5.1f} kB a radio more)"
          + ("" if ok else "   MISSED"))
sys.exit(1 if failed else 0)
PY
