#!/usr/bin/env python3
"""The far end of a COM port for the Windows tests under wine: a
pseudo-terminal whose slave wine opens as COMn through the link
$WINEPREFIX/dosdevices/comN. It answers '?' with the slave's line settings
as wine left them ("9600 8N2 crtscts=0 ixon=0 ixoff=0"), and any other
byte b with b+1 (so a test tells the answer from its own bytes). The slave
starts at 1200 7E1 with flow control, so a port that sets nothing is seen.
   com_peer.py LINK READY_FILE SECONDS"""
import os
import pty
import select
import sys
import termios
import time
import tty

link, ready, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
master, slave = pty.openpty()
tty.setraw(slave)
attrs = termios.tcgetattr(slave)
attrs[2] = (attrs[2] & ~(termios.CSIZE | termios.CSTOPB)) | termios.CS7 | termios.PARENB | termios.CRTSCTS
attrs[0] |= termios.IXON | termios.IXOFF
attrs[4] = attrs[5] = termios.B1200
termios.tcsetattr(slave, termios.TCSANOW, attrs)
if os.path.lexists(link):
    os.remove(link)
os.symlink(os.ttyname(slave), link)
with open(ready, "w") as f:
    f.write(os.ttyname(slave) + "\n")

SPEEDS = {getattr(termios, "B" + str(s)): s for s in (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200)}


def settings():
    iflag, _, cflag, _, ispeed, _, _ = termios.tcgetattr(slave)
    bits = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[cflag & termios.CSIZE]
    parity = "N" if not cflag & termios.PARENB else ("O" if cflag & termios.PARODD else "E")
    stop = 2 if cflag & termios.CSTOPB else 1
    return "%s %d%s%d crtscts=%d ixon=%d ixoff=%d\n" % (
        SPEEDS.get(ispeed, ispeed), bits, parity, stop, bool(cflag & termios.CRTSCTS),
        bool(iflag & termios.IXON), bool(iflag & termios.IXOFF))


end = time.monotonic() + seconds
while time.monotonic() < end:
    r, _, _ = select.select([master], [], [], 0.5)
    if not r:
        continue
    try:
        data = os.read(master, 256)
    except OSError:
        break
    out = b""
    for b in data:
        out += settings().encode() if b == ord("?") else bytes([(b + 1) & 0xFF])
    os.write(master, out)
os.remove(link)
