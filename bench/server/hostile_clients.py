#!/usr/bin/python3
"""How solvane-server holds up under hostile clients, on demand (never part of ctest).

    bench/server/hostile_clients.py PATH/TO/solvane-server [SECONDS]

Starts the server with its defaults on the loopback interface, then:
  1. holds 200 slow connections (from 10 loopback addresses, a header or body byte each
     half second, reopened when the server drops them) for SECONDS (default 20) while a
     health probe runs every half second with a 5-second time-out;
  2. streams a 300 MB chunked body, then 300 MB of headers (never held in memory here),
     and reports the server's answer, the bytes it took and its resident memory.
Bounded: about SECONDS + 30 seconds in all.
"""
import os, select, socket, subprocess, sys, tempfile, threading, time

binary = os.path.realpath(sys.argv[1])
seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 20.0


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        fields = dict(line.split(":", 1) for line in status if ":" in line)
    return int(fields["VmRSS"].split()[0]) // 1024, int(fields["VmHWM"].split()[0]) // 1024


def connect(port, source):
    s = socket.socket()
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    s.setblocking(False)
    return s


class Slow:
    def __init__(self, port):
        self.port, self.stop, self.reopened = port, False, 0
        self.clients = [[f"127.0.1.{1 + i % 10}", i % 4 == 0, None] for i in range(200)]
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def open(self, client):
        client[2] = connect(self.port, client[0])
        head = b"POST /api/v1/sync/merge HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" if client[1] \
            else b"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Padding: "
        client[2].send(head)

    def run(self):
        while not self.stop:
            for client in self.clients:
                try:
                    if client[2] is None:
                        self.open(client)
                    elif select.select([client[2]], [], [], 0)[0]:
                        client[2].close()
                        self.reopened += 1
                        self.open(client)
                    client[2].send(b"a")
                except OSError:
                    client[2] = None
            time.sleep(0.5)
        for client in self.clients:
            if client[2]:
                client[2].close()


def probe(port):
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=5) as s:
            s.sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
            reply = s.recv(64)
            return (time.monotonic() - start) * 1000 if b" 200 " in reply else None
    except OSError:
        return None


def endless(port, head, piece, limit=300 << 20):
    s = connect(port, "127.0.2.1")
    s.setblocking(True)
    s.sendall(head)
    sent, status = 0, "none"
    s.settimeout(10)
    try:
        while sent < limit:
            readable, writable, _ = select.select([s], [s], [], 10)
            if readable:
                break
            if not writable:
                break
            sent += s.send(piece)
    except OSError:
        pass
    try:
        reply = s.recv(64)
        status = reply.split(b" ")[1].decode() if reply.startswith(b"HTTP/1.1") else "closed"
    except OSError:
        status = "reset"
    s.close()
    return status, sent >> 20


with tempfile.TemporaryDirectory() as data:
    server = subprocess.Popen([binary, "--port", "0", "--data-dir", data],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        port = int(server.stdout.readline().strip().rsplit(":", 1)[1])
        print(f"idle: resident {rss_mb(server.pid)[0]} MB")
        slow = Slow(port)
        time.sleep(1)
        latencies, end = [], time.monotonic() + seconds
        while time.monotonic() < end:
            latencies.append(probe(port))
            time.sleep(0.5)
        slow.stop = True
        slow.thread.join()
        answered = sorted(l for l in latencies if l is not None)
        p = lambda f: f"{answered[min(len(answered) - 1, int(f * len(answered)))]:.1f} ms" if answered else "-"
        print(f"health probes under 200 slow connections for {seconds:.0f} s: {len(answered)} of {len(latencies)}"
              f" answered within 5 s; p50 {p(0.5)}, p99 {p(0.99)}; slow connections dropped by the server: {slow.reopened}")
        time.sleep(1)
        chunk = b"%x\r\n" % 65536 + b"[" * 65536 + b"\r\n"
        cases = [("300 MB chunked body", b"POST /api/v1/sync/merge HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n", chunk),
                 ("300 MB of headers", b"GET /healthz HTTP/1.1\r\nHost: x\r\n", b"X-Flood: " + b"a" * 4000 + b"\r\n")]
        for name, head, piece in cases:
            before = rss_mb(server.pid)
            status, taken = endless(port, head, piece)
            after = rss_mb(server.pid)
            print(f"{name}: answer {status} after {taken} MB sent; resident {before[0]} -> {after[0]} MB,"
                  f" peak {before[1]} -> {after[1]} MB")
    finally:
        server.terminate()
        server.wait(20)
