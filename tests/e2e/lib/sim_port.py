#!/usr/bin/env python3
"""eep-sim serving a serial device that this side holds the other end of,
as a null-modem cable joins two ports: the master of a pseudo-terminal plays
the tool, sends the radio's clone requests and checks each reply to the
byte, then ends the radio and checks what it leaves. On Linux eep-sim gets
the pseudo-terminal's slave with --port; on Windows eep-sim.exe runs under
wine and serves COM5, which the prefix links to the slave. Each wait has a
time-out and says which one ran out.

  sim_port.py linux BUILD_DIR
  sim_port.py windows BUILD_DIR     (WINEPREFIX: a prefix made by wineboot)
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time
import tty

SYSTEM, BUILD = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def reply(text):
    return b"\r\n" + text.encode() + b"\r\n"


class Linux:
    command = [os.path.join(BUILD, "eep-sim")]

    def port(self, slave):
        return os.ttyname(slave)

    def path(self, path):
        return path

    def let_go(self, fds):
        for fd in fds:
            os.close(fd)

    # (arguments, what it says): each ends at once with status 1.
    refusals = [
        (["--port", "/nonexistent/ttyX"], "eep-sim: cannot open /nonexistent/ttyX: No such file or directory"),
        (["--port", "/dev/null"], "eep-sim: cannot serve /dev/null: it is not a serial device"),
    ]


class Windows(Linux):
    command = ["wine", os.path.join(BUILD, "eep-sim.exe")]

    def port(self, slave):
        link = os.path.join(os.environ["WINEPREFIX"], "dosdevices", "com5")
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(os.ttyname(slave), link)
        return "COM5"

    def path(self, path):
        return "Z:" + path.replace("/", "\\")  # the Z: drive is the Linux root

    def let_go(self, fds):
        # Wine's server holds the slave as its controlling terminal: the
        # master's closing would hang it up (and have it dump its objects on
        # the output). It ends a moment after its last program.
        subprocess.run(["wineserver", "-w"], timeout=30)
        Linux.let_go(self, fds)

    refusals = [
        ([], "eep-sim: on Windows eep-sim serves a COM port: give --port COMn"),
        (["--port", "COM9"], "eep-sim: cannot open COM9: there is no such COM port"),
        (["--port", "COM5", "--link", "x"], "eep-sim: --link makes a link to a pseudo-terminal"),
    ]


system = {"linux": Linux, "windows": Windows}[SYSTEM]()


def start(args):
    return subprocess.Popen(system.command + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)


def first_line(p, wait=60.0):
    """The first line that p prints, within wait; None when none came."""
    line = b""
    end = time.monotonic() + wait
    while not line.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
            return None
        c = os.read(p.stdout.fileno(), 1)
        if not c:
            break
        line += c
    return line.decode(errors="replace").rstrip("\r\n")


def ended(p, what, wait=30.0):
    """p's status and what it said on standard error, once it has ended."""
    try:
        _, err = p.communicate(timeout=wait)
    except subprocess.TimeoutExpired:
        p.kill()
        p.communicate()
        check(False, f"{what}: eep-sim did not end within {wait:.0f} s")
        return None, ""
    return p.returncode, err.decode(errors="replace")


class Tool:
    """The tool's end of the cable: the master of a pseudo-terminal."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)

    def send(self, request):
        os.write(self.master, request)

    def receive(self, size, wait=10.0):
        """Up to size bytes, within wait, and whatever follows them at once."""
        got = b""
        end = time.monotonic() + wait
        while len(got) < size:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                return got
            got += os.read(self.master, 4096)
        return got + self.quiet(0.05)

    def quiet(self, wait=0.3):
        """What comes, unasked, within wait."""
        got = b""
        while select.select([self.master], [], [], wait)[0]:
            got += os.read(self.master, 4096)
        return got


# (what is sent, the reply wanted), in the order sent: reads of the factory
# memory's first pages, a write and the read of what it stored, a request
# after noise, and requests that are not the radio's.
EXCHANGES = [
    (b"TV~F0000R\r", reply("0000:A500000000000000")),
    (b"TV~F0008R\r", reply("0008:0021700000000000")),
    (b"TV~F07F8W0123456789ABCDEF\r", reply("OK")),
    (b"TV~F07F8R\r", reply("07F8:0123456789ABCDEF")),
    (b"noise TV~F0010R\r", reply("0010:0000000000000000")),
    (b"TV~F0003R\r", reply("ERROR")),
    (b"TV~F0800R\r", reply("ERROR")),
    (b"TV~F0000W01234567\r", reply("ERROR")),
]


def serve(work, tool):
    port = system.port(tool.slave)
    if SYSTEM == "linux":
        # What eep-sim finds on the device, and must put back at the end.
        before = termios.tcgetattr(tool.slave)
        before[3] |= termios.ECHO
        before[4] = before[5] = termios.B4800
        termios.tcsetattr(tool.slave, termios.TCSANOW, before)
        before = termios.tcgetattr(tool.slave)
    image = os.path.join(work, "radio-\u00fc.img")  # a name beyond ASCII reaches the file as it was given
    p = start(["--port", port, "--image", system.path(image)])
    try:
        name = first_line(p)
        if not check(name == port, f"the first line is {name!r}, not the port's name {port}"):
            return
        for request, want in EXCHANGES:
            tool.send(request)
            got = tool.receive(len(want))
            check(got == want, f"{request!r}: the reply is {got!r}, not {want!r}")
        # A request that comes in two parts is still one.
        tool.send(b"TV~F00")
        time.sleep(0.2)
        tool.send(b"18R\r")
        got = tool.receive(26)
        check(got == reply("0018:0000000000000000"), f"a request in two parts: the reply is {got!r}")
        check(tool.quiet() == b"", "the radio speaks unasked")

        # SIGINT (under wine, Ctrl-C) ends it, with the written page saved.
        p.send_signal(signal.SIGINT)
        status, err = ended(p, "SIGINT")
        check(status == 0, f"after SIGINT the status is {status}, not 0; it said {err!r}")
        if not check(os.path.exists(image), f"no image file {image}: {os.listdir(work)}"):
            return
        with open(image, "rb") as f:
            memory = f.read()
        check(len(memory) == 2048 and memory[0] == 0xA5 and memory[0x7F8:] == bytes.fromhex("0123456789ABCDEF"),
              f"the image file does not hold the written page: {memory[0x7F8:].hex()}")
        if SYSTEM == "linux":
            after = termios.tcgetattr(tool.slave)
            check(after == before, f"the device's settings were not put back: {after}, not {before}")
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()


def hang_up():
    """A device that goes away under it ends it with status 1, naming it."""
    tool = Tool()
    port = system.port(tool.slave)
    os.close(tool.slave)
    p = start(["--port", port])
    printed = check(first_line(p) == port, "the hang-up: no port name printed")
    os.close(tool.master)
    if printed:
        status, err = ended(p, "the hang-up")
        check(status == 1 and err.startswith(f"eep-sim: {port}: "),
              f"the hang-up: status {status}, said {err!r}")
    if p.poll() is None:
        p.kill()
        p.wait()


def main():
    work = tempfile.mkdtemp(prefix="eep-sim-port-")
    tool = Tool()
    try:
        serve(work, tool)
        if SYSTEM == "linux":
            hang_up()
        for args, message in system.refusals:
            status, err = ended(start(args), " ".join(args), 60)
            check(status == 1 and err.startswith(message),
                  f"eep-sim {' '.join(args)}: status {status}, said {err!r}; wanted {message!r}")
    finally:
        system.let_go([tool.master, tool.slave])
        shutil.rmtree(work, ignore_errors=True)


main()
if failures:
    print(f"eep-sim on a serial device ({SYSTEM}): {len(failures)} checks failed", file=sys.stderr)
    sys.exit(1)
print(f"eep-sim on a serial device ({SYSTEM}): every request answered, ended as it should")
