#!/usr/bin/env python3
"""The checks of tests/e2e/hostile_net.sh: the real eep against the hostile
servers of hostile_server.py, the simulated radio and the real ser2net, all
on the loopback. Times are taken from eep's own lines on standard error
(each line stamped as it comes), so that the start of a process counts for
nothing; a bound on a radio's pace compares it with the same radio's time
alone, measured here, never with a fixed figure.

  hostile_net.py BUILD_DIR
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

BUILD = sys.argv[1]
EEP = os.path.join(BUILD, "eep")
SIM = os.path.join(BUILD, "eep-sim")
SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hostile_server.py")
CONNECT_TIMEOUT = 5.0  # serial::CONNECT_TIMEOUT_MS
STOP_WITHIN = 0.5      # a signal ends any transfer within this
INTERRUPTED = "Interrupted: the transfer was stopped and the port closed"

work = tempfile.mkdtemp(prefix="eep-hostile-")
env = {k: v for k, v in os.environ.items() if k not in ("EEP_COM1", "EEP_COM2")}
env.update(EEP_HOME=work, EEP_DUMP_DIR=work, XDG_STATE_HOME=work)
started = []
failures = []
figures = []


def cleanup():
    for p in started:
        if p.poll() is None:
            p.kill()
            p.wait()
    shutil.rmtree(work, ignore_errors=True)


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def figure(text):
    figures.append(text)
    print("  " + text, flush=True)


class Run:
    """eep with args, its standard error stamped a line at a time."""

    def __init__(self, args):
        self.args = args
        self.t0 = time.monotonic()
        self.p = subprocess.Popen([EEP] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, env=env)
        self.lines = []  # (seconds since start, text)
        self.raw = {"out": b"", "err": b""}
        self.readers = [threading.Thread(target=self._read, args=(self.p.stderr, "err")),
                        threading.Thread(target=self._read, args=(self.p.stdout, "out"))]
        for r in self.readers:
            r.start()
        self.signal_at = None
        self.end = None

    def _read(self, stream, name):
        for line in iter(stream.readline, b""):
            self.raw[name] += line
            if name == "err":
                self.lines.append((time.monotonic() - self.t0, line.decode("utf-8", "replace").rstrip("\n")))

    def when(self, text, wait=30.0):
        """The time of the first line holding text, waiting for it; None when it never came."""
        deadline = time.monotonic() + wait
        while True:
            for t, line in list(self.lines):
                if text in line:
                    return t
            if self.p.poll() is not None and not any(r.is_alive() for r in self.readers):
                return None
            if time.monotonic() > deadline:
                return None
            time.sleep(0.005)

    def first(self):
        return self.when("")

    def signal(self, sig, after_first):
        t = self.first()
        if t is None:
            return
        time.sleep(max(0.0, t + after_first - (time.monotonic() - self.t0)))
        self.signal_at = time.monotonic() - self.t0
        self.p.send_signal(sig)

    def wait(self, timeout=30):
        try:
            self.p.wait(timeout)
        except subprocess.TimeoutExpired:
            self.p.kill()
            self.p.wait()
            check(False, f"eep {' '.join(self.args)} did not end in {timeout} s")
        self.end = time.monotonic() - self.t0
        for r in self.readers:
            r.join()
        return self

    @property
    def err(self):
        return self.raw["err"].decode("utf-8", "replace")

    def last(self):
        return self.lines[-1][1] if self.lines else ""


def eep(*args):
    return Run(list(args)).wait()


def start(cmd):
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    started.append(p)
    return p


def server(mode, count=None):
    """A hostile server: its process and its port (or ports)."""
    p = start([sys.executable, SERVER, mode] + ([str(count)] if count else []))
    ports = p.stdout.readline().decode().split()
    if not ports:
        raise SystemExit("FAIL: the hostile server did not start")
    conns = []
    threading.Thread(target=lambda: [conns.append(l) for l in iter(p.stdout.readline, b"")], daemon=True).start()
    return p, (ports if count else ports[0]), conns


def stop(p):
    if p.poll() is None:
        p.terminate()
        p.wait()


def radio(name, *options):
    """A simulated radio: its device."""
    path = os.path.join(work, name)
    start([SIM, "--link", path, "--image", path + ".img"] + list(options))
    for _ in range(100):
        if os.path.exists(path):
            return path
        time.sleep(0.05)
    raise SystemExit(f"FAIL: eep-sim {name} did not start")


def free_ports(n):
    socks = [socket.socket() for _ in range(n)]
    for s in socks:
        s.bind(("127.0.0.1", 0))
    ports = [s.getsockname()[1] for s in socks]
    for s in socks:
        s.close()
    return ports


def ser2net(endpoints):
    """ser2net in the foreground with endpoints [(name, kind, device)]: its
    process and the URL of each name."""
    cfg = os.path.join(work, "ser2net.yaml")
    urls = {}
    with open(cfg, "w") as f:
        for (name, kind, device), port in zip(endpoints, free_ports(len(endpoints))):
            accepter = f"tcp,127.0.0.1,{port}"
            if kind == "rfc2217":
                accepter = "telnet(rfc2217)," + accepter
            urls[name] = f"{kind}://127.0.0.1:{port}"
            f.write(f"connection: &{name}\n  accepter: {accepter}\n"
                    f"  connector: serialdev,{device},9600n82,local\n  options:\n    mdns: false\n")
    p = start(["ser2net", "-n", "-u", "-c", cfg, "-P", os.path.join(work, "ser2net.pid")])
    for url in urls.values():
        port = int(url.rsplit(":", 1)[1])
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                time.sleep(0.05)
        else:
            raise SystemExit(f"FAIL: ser2net does not answer on {port}")
    time.sleep(0.3)  # the probes' connections let go of the devices
    return p, urls


def no_control(run, what):
    for name, data in run.raw.items():
        bad = sorted({b for b in data if (b < 0x20 and b != 0x0A) or b == 0x7F})
        check(not bad, f"{what}: standard {name} holds control bytes {bad}: {data[-300:]!r}")


# ---------------------------------------------------------------------------
# Tables: the demo radio's, and one of 80 channels for the paced check.
demo = radio("demo", "--demo-channels")
demo_eep = os.path.join(work, "demo.eep")
r = eep("read", "--port", demo, demo_eep)
if not check(r.p.returncode == 0, f"the demo read: {r.err}"):
    cleanup()
    sys.exit(1)
csv = os.path.join(work, "full.csv")
with open(csv, "w") as f:
    f.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,"
            "CrossMode,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\n")
    for n in range(80):
        f.write(f"{n},CH{n:03d},{433.5 + n * 0.025:.6f},,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,12.50,,,,,,\n")
full_eep = os.path.join(work, "full.eep")
r = eep("import-csv", csv, full_eep)
check(r.p.returncode == 0, f"import-csv of 80 channels: {r.err}")

# ---------------------------------------------------------------------------
print("A peer's fault ends the transfer with its message at once", flush=True)
cases = [
    # mode, command, message (URL for {url}), the most it may take after eep's first line
    ("sb-flood", "read", "Cannot open {url}: the server sent a telnet subnegotiation longer than 64 bytes.", 0.5),
    ("sb-later", "write", "The connection on {url} was lost (the server sent a telnet subnegotiation longer than 64 bytes).", 1.0),
    ("close", "read", "Cannot open {url}: the server closed the connection at once: another connection may hold that port.",
     CONNECT_TIMEOUT),
]
for mode, command, message, most in cases:
    p, port, conns = server(mode)
    url = f"rfc2217://127.0.0.1:{port}"
    args = ["read", "--timeout", "10", "--port", url, os.path.join(work, "x.eep")] if command == "read" else \
        ["write", "--timeout", "10", "--port", url, demo_eep]
    r = eep(*args)
    took = r.end - r.first()
    check(r.p.returncode == 1 and r.last() == message.format(url=url), f"{mode}: {r.err}")
    check(took <= most, f"{mode}: ended {took:.2f} s after it began, more than {most} s")
    if mode == "close":
        for _ in range(100):  # the server's lines may come a moment after eep ended
            if len(conns) >= 2:
                break
            time.sleep(0.01)
        check(len(conns) == 2, f"close: {len(conns)} connections, not one more try: {conns}")
    figure(f"{mode}: {command} ended {took:.3f} s after its first line ({len(conns)} connection(s))")
    check(not os.path.exists(os.path.join(work, "x.eep")), f"{mode}: a table was written")
    stop(p)

# ---------------------------------------------------------------------------
print("Bytes that never make a reply: the time-out ends the transfer", flush=True)
TIMEOUT = 2
for mode, kind, command in [("sb-trickle", "rfc2217", "read"), ("nop-flood", "rfc2217", "read"),
                            ("nop-flood", "rfc2217", "write"), ("junk", "socket", "read"),
                            ("junk", "socket", "write")]:
    p, port, _ = server(mode)
    url = f"{kind}://127.0.0.1:{port}"
    args = ["--timeout", str(TIMEOUT), "--port", url]
    args = ["read"] + args + [os.path.join(work, "x.eep")] if command == "read" else ["write"] + args + [demo_eep]
    r = eep(*args)
    began = r.when("Image backup:" if command == "write" else "Reading the radio on")
    took = r.end - (began if began is not None else 0)
    check(r.p.returncode == 1 and r.last() == f"No answer from the radio in {TIMEOUT} seconds", f"{mode} {command}: {r.err}")
    check(TIMEOUT - 0.05 <= took <= TIMEOUT + STOP_WITHIN, f"{mode} {command}: ended {took:.2f} s after it began")
    figure(f"{mode} {command} --timeout {TIMEOUT}: ended {took:.3f} s after the transfer began")
    stop(p)

# ---------------------------------------------------------------------------
print("A signal ends the transfer within half a second, in every state", flush=True)
dead, dead_ports, _ = server("dead", 1)
for state, mode, kind, sig, after in [
    ("connecting", None, "rfc2217", signal.SIGINT, 1.0),
    ("negotiating", "silent", "rfc2217", signal.SIGINT, 0.4),
    ("endless subnegotiation, slowly", "sb-trickle", "rfc2217", signal.SIGINT, 1.0),
    ("NOP flood", "nop-flood", "rfc2217", signal.SIGINT, 1.0),
    ("NOP flood", "nop-flood", "rfc2217", signal.SIGTERM, 1.0),
    ("NOP flood", "nop-flood", "rfc2217", signal.SIGHUP, 1.0),
    ("junk", "junk", "socket", signal.SIGINT, 1.0),
]:
    p, port, _ = server(mode) if mode else (None, dead_ports[0], None)
    url = f"{kind}://127.0.0.1:{port}"
    run = Run(["write", "--port", url, demo_eep])
    run.signal(sig, after)
    run.wait()
    took = run.end - run.signal_at if run.signal_at is not None else float("inf")
    name = signal.Signals(sig).name
    check(run.p.returncode == 128 + sig and run.last() == INTERRUPTED, f"{state}, {name}: exit {run.p.returncode}: {run.err}")
    check(took <= STOP_WITHIN, f"{state}, {name}: ended {took:.2f} s after the signal")
    figure(f"{state}, {name}: ended {took:.3f} s after the signal")
    if p:
        stop(p)
stop(dead)

# ---------------------------------------------------------------------------
print("A flooding peer leaves the other radio of a fleet at its pace", flush=True)
fair = radio("fair")
alone = eep("write", "--verify", "--timeout", "3", "--port", fair, full_eep)
check(alone.p.returncode == 0, f"the fair radio alone: {alone.err}")
p, port, _ = server("nop-flood")
flood_url = f"rfc2217://127.0.0.1:{port}"
FLEET_TIMEOUT = 3
fleet = eep("write", "--verify", "--timeout", str(FLEET_TIMEOUT), "--port", fair, "--port", flood_url, full_eep)
beside = fleet.when(f"{fair}: written and verified", wait=0)
check(fleet.p.returncode == 1 and "Summary: 1 of 2 radios written and verified" in fleet.err, f"the fleet: {fleet.err}")
if check(beside is not None, f"the fair radio of the fleet was not written and verified: {fleet.err}"):
    ratio = beside / alone.end
    check(ratio <= 1.2, f"the fair radio took {beside:.2f} s beside the flood, {alone.end:.2f} s alone")
    check(fleet.end <= beside + FLEET_TIMEOUT + STOP_WITHIN, f"the fleet ended at {fleet.end:.2f} s, its fair radio at {beside:.2f} s")
    figure(f"fair radio: {alone.end:.3f} s alone, {beside:.3f} s beside a NOP flood (x{ratio:.3f}); "
           f"the fleet ended at {fleet.end:.3f} s (--timeout {FLEET_TIMEOUT})")
# Ctrl-C in the middle: both stop, the summary and the note about what the
# fair radio holds still come.
run = Run(["write", "--verify", "--port", fair, "--port", flood_url, full_eep])
run.when(f"{fair}: writing")
time.sleep(0.5)
run.signal_at = time.monotonic() - run.t0
run.p.send_signal(signal.SIGINT)
run.wait()
took = run.end - run.signal_at
check(run.p.returncode == 128 + signal.SIGINT and "Summary: 0 of 2 radios written and verified" in run.err and
      "(the radio holds part of the new table)" in run.err, f"the fleet stopped by Ctrl-C: {run.err}")
check(took <= STOP_WITHIN, f"the fleet beside the flood ended {took:.2f} s after Ctrl-C")
figure(f"the fleet beside the flood ended {took:.3f} s after Ctrl-C")
stop(p)

# ---------------------------------------------------------------------------
print("Sixteen endpoints that never answer beside one that does (through ser2net)", flush=True)
good = radio("good")
shared = radio("shared", "--demo-channels")
killed = radio("killed", "--slow-at", "3:200")
s2n, urls = ser2net([("good", "rfc2217", good), ("shared_raw", "socket", shared), ("shared_rfc", "rfc2217", shared),
                     ("killed", "rfc2217", killed)])
alone = eep("write", "--timeout", "10", "--port", urls["good"], demo_eep)
check(alone.p.returncode == 0, f"the good radio alone: {alone.err}")
dead, dead_ports, _ = server("dead", 16)
dead_args = []
for port in dead_ports:
    dead_args += ["--port", f"rfc2217://127.0.0.1:{port}"]
fleet = eep("write", "--timeout", "20", *dead_args, "--port", urls["good"], demo_eep)
done = fleet.when(f"{urls['good']}: written", wait=0)
check("Summary: 1 of 17 radios written" in fleet.err and
      fleet.err.count("no answer from the server in 5 seconds.") >= 16, f"the fleet of 17: {fleet.err}")
if check(done is not None, f"the answering radio was not written: {fleet.err}"):
    check(done <= CONNECT_TIMEOUT + alone.end, f"the answering radio took {done:.2f} s, {alone.end:.2f} s alone")
    figure(f"answering radio: {alone.end:.3f} s alone, {done:.3f} s beside 16 dead endpoints; "
           f"the fleet ended at {fleet.end:.3f} s")
run = Run(["write", *dead_args, "--port", urls["good"], full_eep])  # still under way at the signal
run.signal(signal.SIGINT, 1.0)
run.wait()
took, total = run.end - run.signal_at, run.end - run.first()
check(run.p.returncode == 128 + signal.SIGINT and "Summary: 0 of 17 radios written" in run.err, f"the fleet of 17 stopped: {run.err}")
check(took <= STOP_WITHIN and total <= 1.5, f"Ctrl-C after 1 s: ended {took:.2f} s after it, {total:.2f} s in all")
figure(f"17 ports, Ctrl-C after 1 s: ended {took:.3f} s after it, {total:.3f} s after the first line")
stop(dead)

# ---------------------------------------------------------------------------
print("ser2net: an endpoint held by another connection, one let go just now, a server killed", flush=True)
holder = socket.create_connection(("127.0.0.1", int(urls["shared_raw"].rsplit(":", 1)[1])))
time.sleep(0.3)
r = eep("read", "--timeout", "10", "--port", urls["shared_rfc"], os.path.join(work, "x.eep"))
check(r.p.returncode == 1 and r.last() == f"Cannot open {urls['shared_rfc']}: the server closed the connection at "
      "once: another connection may hold that port.", f"the held endpoint: {r.err}")
check(r.end - r.first() <= CONNECT_TIMEOUT, f"the held endpoint took {r.end - r.first():.2f} s")
figure(f"held endpoint: refused {r.end - r.first():.3f} s after the first line")
holder.close()
time.sleep(0.5)
for turn in range(3):
    for via in ("shared_raw", "shared_rfc"):
        r = eep("read", "--timeout", "10", "--port", urls[via], os.path.join(work, f"{via}.eep"))
        check(r.p.returncode == 0, f"turn {turn}, read through {via} right after the other: {r.err}")
check(open(os.path.join(work, "shared_rfc.eep"), "rb").read() == open(demo_eep, "rb").read(),
      "the table read through the second endpoint differs")

fair = radio("fair2")
run = Run(["write", "--verify", "--timeout", "20", "--port", fair, "--port", urls["killed"], demo_eep])
if check(run.when(f"{urls['killed']}: writing") is not None, f"the network radio never wrote: {run.err}"):
    time.sleep(0.2)
    stop(s2n)
run.wait()
check(run.p.returncode == 1 and "Summary: 1 of 2 radios written and verified" in run.err and
      f"The connection on {urls['killed']} was lost (hang-up)." in run.err, f"ser2net killed in a fleet: {run.err}")
figure(f"ser2net killed in a fleet: the local radio written and verified at "
       f"{run.when(fair + ': written and verified', wait=0) or -1:.3f} s, the run ended at {run.end:.3f} s")

# ---------------------------------------------------------------------------
print("Names and fields from outside print no control character", flush=True)
bad_csv = os.path.join(work, "bad.csv")
with open(bad_csv, "w") as f:
    f.write(open(csv).read().replace("\n5,CH005,", "\n9\x1b[31m,CH005,", 1))
esc_out = os.path.join(work, "o\x1b[31m.eep")
for what, args, shown in [
    ("a URL's port", ["read", "--port", "rfc2217://127.0.0.1:4\x1b[2J", os.path.join(work, "x.eep")], "\\x1b[2J"),
    ("a URL's host", ["read", "--port", "socket://a\x07b:4", os.path.join(work, "x.eep")], "\\x07"),
    ("eep check", ["check", os.path.join(work, "x\x1b[31mred.eep")], "x\\x1b[31mred.eep"),
    ("eep show", ["show", os.path.join(work, "x\x1b[31mred.eep")], "x\\x1b[31mred.eep"),
    ("the output of a read", ["read", "--port", demo, esc_out], "o\\x1b[31m.eep"),
    ("a CSV field", ["import-csv", bad_csv, os.path.join(work, "bad.eep")], "9\\x1b[31m"),
    ("a fleet's port", ["read", "--port", "rfc2217://127.0.0.1:4\x1b[2J", "--port", demo, os.path.join(work, "all")],
     "\\x1b[2J"),
]:
    r = eep(*args)
    no_control(r, what)
    check(shown in r.err, f"{what}: {shown} is not shown: {r.err}")

cleanup()
if failures:
    print(f"e2e hostile_net: {len(failures)} failed")
    sys.exit(1)
print("e2e hostile_net: ok")
