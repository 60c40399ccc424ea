#!/usr/bin/env python3
"""eep-sim.exe under wine, serving COM5, which the prefix links to a Linux
pseudo-terminal: this side plays the tool, sends the radio's clone requests
and checks each reply to the byte. Each wait has a time-out and says which
one ran out.

  sim_com.py BUILD_DIR      (WINEPREFIX set to a prefix made by wineboot)
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tty

BUILD = sys.argv[1]
SIM = os.path.join(BUILD, "eep-sim.exe")
PREFIX = os.environ["WINEPREFIX"]
COM = "com5"
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, flush=True)
    return ok


def hex_line(text):
    return b"\r\n" + text.encode() + b"\r\n"


class Tool:
    """The tool's end of the cable: the master of a pseudo-terminal whose
    slave is COM5 of the prefix."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)  # kept open: the port never hangs up
        self.link = os.path.join(PREFIX, "dosdevices", COM)
        if os.path.lexists(self.link):
            os.unlink(self.link)
        os.symlink(os.ttyname(self.slave), self.link)

    def ask(self, request, reply_size, wait=10.0):
        os.write(self.master, request)
        got = b""
        end = time.monotonic() + wait
        while len(got) < reply_size:
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.master], [], [], left)[0]:
                break
            got += os.read(self.master, 4096)
        return got

    def quiet(self, wait=0.3):
        """What comes, unasked, within wait."""
        got = b""
        while select.select([self.master], [], [], wait)[0]:
            got += os.read(self.master, 4096)
        return got


def start(args):
    return subprocess.Popen(["wine", SIM] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)


def first_line(p, wait=60.0):
    """The first line that p prints, within wait."""
    line = b""
    end = time.monotonic() + wait
    while not line.endswith(b"\n"):
        left = end - time.monotonic()
        if left <= 0 or not select.select([p.stdout], [], [], left)[0]:
            return None
        c = p.stdout.read1(1) if hasattr(p.stdout, "read1") else p.stdout.read(1)
        if not c:
            return line.decode(errors="replace")
        line += c
    return line.decode(errors="replace").rstrip("\r\n")


def refused(args, message):
    """eep-sim.exe with args ends at once with status 1 and message."""
    p = start(args)
    try:
        _, err = p.communicate(timeout=60)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
        check(False, f"eep-sim {' '.join(args)}: did not end within 60 s")
        return
    err = err.decode(errors="replace")
    check(p.returncode == 1 and message in err,
          f"eep-sim {' '.join(args)}: status {p.returncode}, said {err!r}; wanted {message!r}")


def main():
    work = tempfile.mkdtemp(prefix="eep-sim-com-")
    tool = Tool()
    image = os.path.join(work, "radio.img")
    # Windows' own form of the path: the Z: drive is the Linux root.
    p = start(["--port", COM.upper(), "--image", "Z:" + image.replace("/", "\\")])
    try:
        name = first_line(p)
        if not check(name == "COM5", f"the first line is {name!r}, not the port's name COM5"):
            return
        # (request, the reply wanted) in the order sent: a read of the
        # factory memory's first pages, a write and the read of what it
        # stored, and requests that are not the radio's.
        cases = [
            (b"TV~F0000R\r", hex_line("0000:A500000000000000")),
            (b"TV~F0008R\r", hex_line("0008:0021700000000000")),
            (b"TV~F07F8W0123456789ABCDEF\r", hex_line("OK")),
            (b"TV~F07F8R\r", hex_line("07F8:0123456789ABCDEF")),
            (b"noise TV~F0010R\r", hex_line("0010:0000000000000000")),
            (b"TV~F0003R\r", hex_line("ERROR")),
            (b"TV~F0800R\r", hex_line("ERROR")),
            (b"TV~F0000W01234567\r", hex_line("ERROR")),
        ]
        for request, want in cases:
            got = tool.ask(request, len(want))
            got += tool.quiet(0.05)
            check(got == want, f"{request!r}: the reply is {got!r}, not {want!r}")
        # A request cut in two halves still makes one.
        os.write(tool.master, b"TV~F00")
        time.sleep(0.2)
        got = tool.ask(b"18R\r", 26) + tool.quiet(0.05)
        check(got == hex_line("0018:0000000000000000"), f"a request sent in two halves: the reply is {got!r}")
        # A CR alone is a malformed request; nothing at all gets no reply.
        check(tool.quiet() == b"", "the radio speaks unasked")

        # Ctrl-C (wine's SIGINT) ends it, with the written page saved.
        p.send_signal(signal.SIGINT)
        try:
            p.wait(timeout=30)
        except subprocess.TimeoutExpired:
            check(False, "Ctrl-C did not end eep-sim within 30 s")
            return
        err = p.stderr.read().decode(errors="replace")
        check(p.returncode == 0, f"after Ctrl-C the status is {p.returncode}, not 0; it said {err!r}")
        with open(image, "rb") as f:
            memory = f.read()
        check(len(memory) == 2048 and memory[0] == 0xA5 and memory[0x7F8:] == bytes.fromhex("0123456789ABCDEF"),
              f"the image file does not hold the written page: {memory[0x7F8:].hex()}")
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
        shutil.rmtree(work, ignore_errors=True)

    refused([], "give --port COMn")
    refused(["--port", "COM9"], "cannot open COM9: there is no such COM port")
    refused(["--port", "COM5", "--link", "x"], "--link makes a link to a pseudo-terminal")


main()
if failures:
    print(f"windows: eep-sim.exe on a COM port: {len(failures)} checks failed", file=sys.stderr)
    sys.exit(1)
print("windows: eep-sim.exe on a COM port answered every request")
