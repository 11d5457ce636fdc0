#!/usr/bin/env python3
"""Loading a packet of 100,000 messages (about 50 MB), against cat.

Builds the packet by hand (the 58-byte header, packed messages with a few
kludges and a body each, the terminator), then times `ftn_tool count-pkt`
(which maps and parses the whole packet) and `cat` of the same file, each
the best of a few runs, and prints the ratio.

    bench/packet_load.py [BUILD_DIR]      (default: build; use a Release build)
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

MESSAGES = 100_000
RUNS = 3


def packet_bytes():
    header = bytearray(58)
    struct.pack_into("<6H", header, 0, 1, 2, 2024, 0, 15, 12)
    struct.pack_into("<H", header, 18, 2)
    struct.pack_into("<2H", header, 20, 5020, 5020)
    struct.pack_into("<2H", header, 34, 2, 2)
    parts = [bytes(header)]
    body = b"".join(b"Line %d of a message body that is about as long as a real one.\r" % i for i in range(6))
    for n in range(MESSAGES):
        echo = n % 2 == 0
        parts.append(struct.pack("<7H", 2, 1, 2, 5020, 5020, 0x0100 if echo else 0x0001, 0))
        parts.append(b"15 Jan 24  12:00:00\0All\0Sender %d\0Subject of message %d\0" % (n, n))
        text = b"AREA:R50.BENCH\r" if echo else b"\x01INTL 2:5020/2 2:5020/1\r"
        text += b"\x01MSGID: 2:5020/1 %08x\r\x01PID: bench\r" % n
        text += body
        text += b" * Origin: bench (2:5020/1)\rSEEN-BY: 5020/1 2\r\x01PATH: 5020/1\r" if echo else b""
        parts.append(text + b"\0")
    parts.append(b"\0\0")
    return b"".join(parts)


def best_time(command):
    best = None
    for _ in range(RUNS):
        start = time.perf_counter()
        result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - start
        if result.returncode != 0:
            sys.exit(f"{command[0]} failed: {result.stderr.decode(errors='replace')}")
        best = elapsed if best is None else min(best, elapsed)
    return best, result.stdout


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
    tool = os.path.join(build, "tests", "ftn_tool")
    if not os.path.exists(tool):
        sys.exit(f"{tool} not built (cmake --build {build} --target ftn_tool)")
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, "bench.pkt")
        with open(path, "wb") as f:
            f.write(packet_bytes())
        size = os.path.getsize(path)
        load, output = best_time([tool, "count-pkt", path])
        if int(output.strip()) != MESSAGES:
            sys.exit(f"loaded {output.strip().decode()} messages, expected {MESSAGES}")
        cat, _ = best_time(["cat", path])
        print(f"packet: {size / 1e6:.1f} MB, {MESSAGES} messages")
        print(f"load:   {load * 1000:.0f} ms")
        print(f"cat:    {cat * 1000:.0f} ms")
        print(f"ratio:  {load / cat:.1f}")


if __name__ == "__main__":
    main()
