#!/usr/bin/env python3
"""What the viewer costs the host in a terminal: the time to its first frame, and the processor
time and wake-ups a second while it stands still and while it scrolls.

Usage: viewer_cost.py [--window | --both] TXTVIEW FILE [ROUNDS]
Runs TXTVIEW FILE on a fresh 80x25 pseudo-terminal (VPC_DISPLAY=terminal), ROUNDS times (5 by
default), and prints the median of each figure:
  first_frame_s   from the start of the process to the last byte of its first picture (the output
                  then stays quiet for 300 ms)
  after_mode_set_s  from the first byte (the mode set clears the screen) to that last byte: the
                  part of the start that the display's set-up and its waits for the retrace take
  idle_cpu        processor time (user + system) per second of wall time, standing still, 2 s
  idle_wakeups_s  voluntary context switches a second over the same 2 s: each is the process
                  going to sleep and being woken
  scroll_cpu, scroll_wakeups_s   the same while the text glides at one scan line a frame (one Down)
With --window, the window display instead, on an X server of its own (Xvfb, 1600x1000, no GPU),
the window at its default size (twice the picture's) and keys typed with xdotool:
  window_idle_cpu, window_idle_wakeups_s   standing still
  window_scroll_cpu, window_scroll_wakeups_s   gliding one scan line a frame
  xserver_scroll_cpu   the X server's processor time a second meanwhile
  window_peak_kB, window_threads   the process's peak resident memory (VmHWM) and its threads
  window_opengl        1 when an OpenGL library was loaded into the process, else 0
With --both, a round runs the terminal and then the window, and the ratio of the window's
processor time gliding (the X server's included) to the terminal's is given per round as well:
  scroll_cpu_ratio
Processor time and wake-ups are those of all the process's threads.
"""
import fcntl
import glob
import os
import pty
import select
import statistics
import subprocess
import struct
import sys
import termios
import time

QUIET_S = 0.3
MEASURE_S = 2.0
TICKS = os.sysconf("SC_CLK_TCK")


def tasks(pid):
    return glob.glob("/proc/%d/task/*" % pid) or ["/proc/%d" % pid]


def cpu_seconds(pid):
    """Time on a processor of all the process's threads, from the scheduler's own count in
    nanoseconds when it is there."""
    total = 0.0
    for task in tasks(pid):
        try:
            with open(task + "/schedstat") as schedstat:
                total += int(schedstat.read().split()[0]) / 1e9
        except OSError:
            with open(task + "/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime
    return total


def voluntary_switches(pid):
    total = 0
    for task in tasks(pid):
        try:
            with open(task + "/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def drain(fd, seconds):
    """Reads whatever comes for `seconds`; returns the time of the last byte (or None)."""
    end = time.monotonic() + seconds
    last = None
    while True:
        left = end - time.monotonic()
        if left <= 0:
            return last
        ready, _, _ = select.select([fd], [], [], left)
        if ready:
            try:
                if not os.read(fd, 65536):
                    return last
            except OSError:
                return last
            last = time.monotonic()


def until_quiet(fd, start):
    """Reads until the output has been quiet for QUIET_S; the times of the first and last byte."""
    first = last = None
    while True:
        ready, _, _ = select.select([fd], [], [], QUIET_S)
        if not ready or not os.read(fd, 65536):
            return (first or start) - start, (last or start) - start
        last = time.monotonic()
        first = first or last


def measure(pid, fd):
    cpu0, sw0, t0 = cpu_seconds(pid), voluntary_switches(pid), time.monotonic()
    drain(fd, MEASURE_S)
    cpu1, sw1, t1 = cpu_seconds(pid), voluntary_switches(pid), time.monotonic()
    return (cpu1 - cpu0) / (t1 - t0), (sw1 - sw0) / (t1 - t0)


def one_round(program, text):
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.environ["VPC_DISPLAY"] = "terminal"
        os.execv(program, [program, text])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    first, last = until_quiet(fd, start)
    figures = {"first_frame_s": last, "after_mode_set_s": last - first}
    figures["idle_cpu"], figures["idle_wakeups_s"] = measure(pid, fd)
    os.write(fd, b"\x1b[B")
    drain(fd, 0.3)
    figures["scroll_cpu"], figures["scroll_wakeups_s"] = measure(pid, fd)
    os.write(fd, b"\x1b")
    drain(fd, 0.3)
    os.close(fd)
    os.waitpid(pid, 0)
    return figures


def start_x_server():
    """An Xvfb of its own: (process, display name)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        got = os.read(read_end, 16)
        if not got:
            break
        number += got
    os.close(read_end)
    return server, ":" + number.decode().strip()


def status_field(pid, name):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith(name + ":"):
                return int(line.split()[1])
    return 0


def loads_opengl(pid):
    with open("/proc/%d/maps" % pid) as maps:
        return int(any("libGL" in line or "libEGL" in line or "dri/" in line for line in maps))


def measure_window(pid, server_pid):
    cpu0, sw0, x0, t0 = cpu_seconds(pid), voluntary_switches(pid), cpu_seconds(server_pid), time.monotonic()
    time.sleep(MEASURE_S)
    cpu1, sw1, x1, t1 = cpu_seconds(pid), voluntary_switches(pid), cpu_seconds(server_pid), time.monotonic()
    return (cpu1 - cpu0) / (t1 - t0), (sw1 - sw0) / (t1 - t0), (x1 - x0) / (t1 - t0)


def window_round(program, text):
    """The window display on an Xvfb of its own; keys typed into the window with xdotool."""
    server, display = start_x_server()
    env = dict(os.environ, VPC_DISPLAY="window", DISPLAY=display)
    child = subprocess.Popen([program, text], env=env, stdin=subprocess.DEVNULL)
    figures = {}
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(child.pid)], env=env,
                                capture_output=True, text=True, timeout=30).stdout.split()[0]
        time.sleep(1.5)
        figures["window_idle_cpu"], figures["window_idle_wakeups_s"], _ = measure_window(child.pid, server.pid)
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "Down"], env=env, timeout=30)
        time.sleep(0.3)
        (figures["window_scroll_cpu"], figures["window_scroll_wakeups_s"],
         figures["xserver_scroll_cpu"]) = measure_window(child.pid, server.pid)
        figures["window_peak_kB"] = status_field(child.pid, "VmHWM")
        figures["window_threads"] = status_field(child.pid, "Threads")
        figures["window_opengl"] = loads_opengl(child.pid)
    finally:
        child.terminate()
        child.wait()
        server.terminate()
        server.wait()
    return figures


def both_rounds(program, text):
    figures = one_round(program, text)
    figures.update(window_round(program, text))
    figures["scroll_cpu_ratio"] = (figures["window_scroll_cpu"] + figures["xserver_scroll_cpu"]) / figures["scroll_cpu"]
    return figures


def main():
    args = sys.argv[1:]
    kind = one_round
    if args[0] in ("--window", "--both"):
        kind = window_round if args[0] == "--window" else both_rounds
        args = args[1:]
    program, text = os.path.abspath(args[0]), args[1]
    rounds = int(args[2]) if len(args) > 2 else 5
    results = [kind(program, text) for _ in range(rounds)]
    for key in results[0]:
        values = [r[key] for r in results]
        print("%-18s %10.4f   (%s)" % (key, statistics.median(values), " ".join("%.4f" % v for v in values)))


main()
