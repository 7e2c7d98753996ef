#!/usr/bin/env bash
# The headless station soaked: a remote station feeds its RAW-data client 20,000 frames/s
# for 10 minutes while 50 clients on each server connect, read a while and leave, over and
# over. One more client of the RAW-data server stays for the whole run and counts the frames
# passed on, so every frame sent is accounted for. Prints the frames sent and lost, the
# clients served, and the station's memory (RSS) and open descriptors at the start and at
# the end of the run (with the churning clients gone), which should stay flat.
#   bench/soak.sh [BUILD_DIR]           (default: build)
# Environment: DURATION (seconds, 600), RATE (frames/s, 20000), CLIENTS (per server, 50).
# The ports are picked free; nothing else on the machine is touched.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bench_setup "${1:-}" aerotrace

DURATION=${DURATION:-600} RATE=${RATE:-20000} CLIENTS=${CLIENTS:-50} \
    python3 - "$build/aerotrace" "$work" <<'EOF'
import asyncio, os, random, socket, subprocess, sys, threading, time

program, home = sys.argv[1], sys.argv[2]
duration, rate, churners = int(os.environ["DURATION"]), int(os.environ["RATE"]), int(os.environ["CLIENTS"])

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]

feed_port, decoded_port, raw_port = free_port(), free_port(), free_port()
# The RAW-data server passes on the frames of the RAW-data client too, so they can be
# counted; the settings file of this run says so.
with open(os.path.join(home, "initfile.txt"), "w") as f:
    for key, value in (("LocalRawOnly", "0"), ("ServerPort", decoded_port),
                       ("RAWServerPort", raw_port)):
        f.write(f"{key:<30}= {value}\r\n")

def rss_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return -1

def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))

async def main():
    sent = 0
    feed_writer = None
    connected = asyncio.Event()

    async def on_feed(reader, writer):
        nonlocal feed_writer
        feed_writer = writer
        connected.set()

    feed_server = await asyncio.start_server(on_feed, "127.0.0.1", feed_port)
    station = subprocess.Popen(
        [program, "--headless", "--home", home, "--connect", f"127.0.0.1:{feed_port}",
         "--server-port", str(decoded_port), "--raw-server-port", str(raw_port), "/S", "/R"],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(home, "station.err"), "w"))
    await asyncio.wait_for(connected.wait(), 30)
    await asyncio.sleep(1)

    # The counting client reads on a thread of its own, so the churning clients can never
    # make it fall behind (and be dropped by the station as too slow).
    received = 0
    def counter(sock):
        nonlocal received
        while True:
            data = sock.recv(1 << 16)
            if not data:
                return
            received += data.count(b"*") - data.count(b"*8DFFFFFF")
    counting_socket = socket.create_connection(("127.0.0.1", raw_port))
    counting = threading.Thread(target=counter, args=(counting_socket,), daemon=True)
    counting.start()
    await asyncio.sleep(1)
    start_rss, start_fds = rss_kb(station.pid), descriptors(station.pid)

    stop = False
    served = 0
    async def churner(port):
        nonlocal served
        while not stop:
            try:
                r, w = await asyncio.open_connection("127.0.0.1", port)
                served += 1
                until = time.monotonic() + random.uniform(0.2, 5.0)
                while not stop and time.monotonic() < until:
                    try:
                        await asyncio.wait_for(r.read(1 << 16), 0.5)
                    except asyncio.TimeoutError:
                        pass
                w.close()
            except OSError:
                await asyncio.sleep(0.1)
            await asyncio.sleep(random.uniform(0, 0.5))
    churning = [asyncio.create_task(churner(p)) for p in (decoded_port, raw_port)
                for _ in range(churners)]

    # Extended squitters whose address and data carry the frame's number.
    t0 = time.monotonic()
    while time.monotonic() - t0 < duration:
        due = int((time.monotonic() - t0) * rate)
        if due > sent:
            chunk = b"".join(b"*8D%06X%020X;\r\n" % (n & 0xFFFFFF, n)
                             for n in range(sent, due))
            feed_writer.write(chunk)
            await feed_writer.drain()  # TCP's flow control: the station sets the pace
            sent = due
        await asyncio.sleep(0.01)
    stop = True
    await asyncio.gather(*churning)
    # The cutter keeps the last frame until more follows; the frames after the end are
    # not counted.
    feed_writer.write(b"".join(b"*8DFFFFFF%020X;\r\n" % n for n in range(10)))
    await feed_writer.drain()
    last, quiet = received, 0
    while quiet < 3:
        await asyncio.sleep(1)
        quiet = quiet + 1 if received == last else 0
        last = received
    end_rss, end_fds = rss_kb(station.pid), descriptors(station.pid)

    station.terminate()
    station.wait(30)
    counting_socket.close()
    feed_server.close()
    lost = sent - min(received, sent)
    print(f"run: {duration} s at {rate} frames/s, {churners} clients per server coming and going")
    print(f"frames: {sent} sent, {min(received, sent)} passed on, {lost} lost")
    print(f"clients served: {served}")
    print(f"memory (RSS): {start_rss} kB at the start, {end_rss} kB at the end")
    print(f"descriptors: {start_fds} at the start, {end_fds} at the end")
    print(f"station exit code: {station.returncode}")
    with open(os.path.join(home, "station.err")) as f:
        said = [l.rstrip() for l in f]
    print("clients dropped as too slow:", sum("client too slow" in l for l in said))
    # The empty program folder has no data files; anything else that went wrong is shown.
    for line in [l for l in said if l.startswith("#") and "load error" not in l][:10]:
        print("station said:", line)
    return 1 if lost or station.returncode else 0

sys.exit(asyncio.run(main()))
EOF
