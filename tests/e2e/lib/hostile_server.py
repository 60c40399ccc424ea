#!/usr/bin/env python3
"""Hostile and broken servers on 127.0.0.1, as a careless serial-over-network
server, a wrong address or a hostile host behaves. Prints the port (or, for
dead, the ports) it listens on as its first line, then one line "conn N" at
each connection it takes; serves until killed.

  hostile_server.py MODE [COUNT]

Modes (the telnet ones answer the COM port option and acknowledge each
setting as a fair server does, unless the mode says otherwise):
  sb-flood    answers DO COM-PORT-OPTION, then IAC SB 44 and bytes without end
  sb-later    negotiates fairly; at the first data byte, a subnegotiation
              without end
  sb-trickle  negotiates fairly, then IAC SB 44 and a byte every 100 ms
  nop-flood   negotiates fairly, then IAC NOP without end
  junk        raw: bytes without a line end, without end
  silent      takes the connection and says nothing
  close       closes every connection at once
  dead        COUNT listening ports whose accept queues are full: a connect
              to them is never answered
"""
import socket
import sys
import threading
import time

IAC, DONT, DO, WONT, WILL, SB, SE, NOP = 255, 254, 253, 252, 251, 250, 240, 241
COM, BINARY = 44, 0


class Conn:
    def __init__(self, sock, mode):
        self.sock = sock
        self.mode = mode
        self.lock = threading.Lock()
        self.data_seen = threading.Event()

    def send(self, data):
        with self.lock:
            self.sock.sendall(data)

    def flood(self, block):
        try:
            while True:
                self.send(block)
        except OSError:
            pass

    def trickle(self):
        try:
            self.send(bytes([IAC, SB, COM]))
            while True:
                time.sleep(0.1)
                self.send(b"A")
        except OSError:
            pass

    # Reads what the client sends: options answered, settings acknowledged
    # (a fair server's part), data noted.
    def serve_telnet(self, fair):
        state, verb, sub = "data", 0, bytearray()
        while True:
            try:
                chunk = self.sock.recv(4096)
            except OSError:
                return
            if not chunk:
                return
            for b in chunk:
                if state == "data":
                    if b == IAC:
                        state = "iac"
                    else:
                        self.data_seen.set()
                elif state == "iac":
                    if b in (WILL, WONT, DO, DONT):
                        verb, state = b, "option"
                    elif b == SB:
                        sub, state = bytearray(), "sub"
                    else:
                        if b == IAC:
                            self.data_seen.set()
                        state = "data"
                elif state == "option":
                    state = "data"
                    if fair and verb == WILL and b in (COM, BINARY):
                        self.send(bytes([IAC, DO, b]))
                    elif fair and verb == DO and b == BINARY:
                        self.send(bytes([IAC, WILL, b]))
                elif state == "sub":
                    if b == IAC:
                        state = "sub_iac"
                    else:
                        sub.append(b)
                elif state == "sub_iac":
                    if b == IAC:
                        sub.append(b)
                        state = "sub"
                        continue
                    state = "data"
                    if fair and len(sub) >= 2 and sub[0] == COM:
                        value = bytes(sub[2:]).replace(b"\xff", b"\xff\xff")
                        self.send(bytes([IAC, SB, COM, sub[1] + 100]) + value + bytes([IAC, SE]))

    def run(self):
        m = self.mode
        if m == "close":
            self.sock.close()
            return
        if m == "silent":
            try:
                while self.sock.recv(4096):
                    pass
            except OSError:
                pass
            return
        if m == "junk":
            threading.Thread(target=lambda: self.serve_telnet(False), daemon=True).start()
            self.flood(b"x" * 4096)
            return
        if m == "sb-flood":
            threading.Thread(target=lambda: self.serve_telnet(False), daemon=True).start()
            self.send(bytes([IAC, DO, COM, IAC, SB, COM]))
            self.flood(b"A" * 4096)
            return
        threading.Thread(target=lambda: self.serve_telnet(True), daemon=True).start()
        if m == "sb-later":
            self.data_seen.wait()
            self.send(bytes([IAC, SB, COM]))
            self.flood(b"A" * 4096)
        elif m == "sb-trickle":
            time.sleep(0.5)  # after the negotiation
            self.trickle()
        elif m == "nop-flood":
            time.sleep(0.5)
            self.flood(bytes([IAC, NOP]) * 2048)


def listener(backlog=16):
    s = socket.socket()
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(backlog)
    return s


def main():
    mode = sys.argv[1]
    if mode == "dead":
        held = []
        ports = []
        for _ in range(int(sys.argv[2])):
            s = listener(0)
            ports.append(str(s.getsockname()[1]))
            # Connections nobody accepts fill the queue: the next SYN is dropped.
            for _ in range(4):
                c = socket.socket()
                c.setblocking(False)
                try:
                    c.connect(s.getsockname())
                except BlockingIOError:
                    pass
                held.append(c)
            held.append(s)
        print(" ".join(ports), flush=True)
        while True:
            time.sleep(3600)
    s = listener()
    print(s.getsockname()[1], flush=True)
    n = 0
    while True:
        c, _ = s.accept()
        n += 1
        print("conn", n, flush=True)
        threading.Thread(target=Conn(c, mode).run, daemon=True).start()


if __name__ == "__main__":
    main()
