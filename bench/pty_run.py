#!/usr/bin/env python3
"""Runs one program on a fresh 80x25 pseudo-terminal and times what it writes.

Usage: pty_run.py STEPS -- COMMAND...
STEPS is a JSON list; each step is one of
  {"quiet": true}                      read until the output has been quiet for QUIET_MS
  {"send": "<bytes>", "until": "quiet"} send, then read until quiet
  {"send": "<bytes>", "until": "text", "text": "..."}  send, then read until the text appears
  {"send": "<bytes>", "until": "exit"}  send, then read until the program ends
  {"send": "<bytes>", "repeat": N, "quiet_ms": M}  N times: send, then read until quiet for M ms
                                       (a key at a time, each answered before the next)
Instead of "send", {"key": "down", "count": N} sends a cursor key N times (default 1) as the
program has asked for it: ESC O B once it has put the cursor keys in application mode (DECCKM,
ESC [ ? 1 h, as curses programs do), ESC [ B otherwise.
Prints a JSON list with, per step, the bytes read and the seconds from the start of the step
(the start of the program for the first one) to the last byte read (or to the text, or the end).
The first step also gives "cpu_s": the processor time the program had used by then (from the
/proc/PID/task/*/schedstat of its threads; the exec and the loading of its libraries included,
the harness's fork not), which a busy machine does not stretch as it stretches the seconds; null
when it has ended by then.
With SAVE_STEPS=PREFIX the bytes of step n are kept in PREFIX.n. The peak memory comes from /usr/bin/time -v, wrapped around the command.
"""
import fcntl
import json
import os
import pty
import re
import select
import struct
import sys
import termios
import time

QUIET_MS = int(os.environ.get("QUIET_MS", "300"))
LIMIT_S = 60.0


CURSOR_KEYS = {"up": "A", "down": "B", "right": "C", "left": "D"}
MODE_SET = re.compile(rb"\x1b\[\?([0-9;]*)([hl])")


def application_cursor_keys(output):
    """True when the last DECCKM setting in the output is 'application'."""
    mode = False
    for match in MODE_SET.finditer(output):
        if "1" in match.group(1).decode().split(";"):
            mode = match.group(2) == b"h"
    return mode


def save(got, step):
    if os.environ.get("SAVE_STEPS"):
        with open("%s.%d" % (os.environ["SAVE_STEPS"], step), "wb") as saved:
            saved.write(got)


def processor_seconds(time_pid):
    """The processor time of the program that /usr/bin/time (TIME_PID) runs, or None once ended."""
    try:
        with open("/proc/%d/task/%d/children" % (time_pid, time_pid)) as children:
            program = int(children.read().split()[0])
        total = 0
        for task in os.listdir("/proc/%d/task" % program):  # every thread's share
            with open("/proc/%d/task/%s/schedstat" % (program, task)) as schedstat:
                total += int(schedstat.read().split()[0])
        return total / 1e9
    except (OSError, IndexError, ValueError):
        return None


def main():
    split = sys.argv.index("--")
    steps = json.loads(sys.argv[1])
    command = sys.argv[split + 1:]
    memory_file = os.environ.get("MEMORY_FILE", "/dev/null")
    argv = ["/usr/bin/time", "-v", "-o", memory_file] + command
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = os.environ.get("PEER_TERM", "xterm-256color")
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    results = []
    ended = False
    everything = bytearray()  # all output so far, for the modes the program has set
    for step in steps:
        if "key" in step:
            final = CURSOR_KEYS[step["key"]]
            prefix = "\x1bO" if application_cursor_keys(everything) else "\x1b["
            step = dict(step, send=(prefix + final) * step.get("count", 1))
        step_start = start if not results else time.monotonic()
        got = bytearray()
        if "repeat" in step:
            step_start = time.monotonic()
            last = step_start
            for _ in range(step["repeat"]):
                os.write(fd, step["send"].encode("latin-1"))
                while True:
                    ready, _, _ = select.select([fd], [], [], step["quiet_ms"] / 1000.0)
                    if not ready:
                        break
                    chunk = os.read(fd, 65536)
                    if not chunk:
                        break
                    got += chunk
                    last = time.monotonic()
            save(got, len(results))
            everything += got
            results.append({"bytes": len(got), "seconds": round(last - step_start, 4), "reached": True})
            continue
        if "send" in step:
            step_start = time.monotonic()
            data = step["send"].encode("latin-1")
            for i in range(0, len(data), 256):
                os.write(fd, data[i:i + 256])
        until = step.get("until", "quiet")
        last = step_start
        found = None
        deadline = step_start + LIMIT_S
        while not ended:
            wait = QUIET_MS / 1000.0 if until == "quiet" else 0.05
            ready, _, _ = select.select([fd], [], [], wait)
            now = time.monotonic()
            if ready:
                try:
                    chunk = os.read(fd, 65536)
                except OSError:
                    chunk = b""
                if not chunk:
                    ended = True
                    found = found or now
                    break
                got += chunk
                last = now
                if until == "text" and step["text"].encode("utf-8") in got:
                    found = now
                    break
            elif until == "quiet" and got and now - last >= QUIET_MS / 1000.0:
                break
            elif until == "quiet" and not got and now - step_start > 5:
                break
            if now > deadline:
                break
        if until == "exit" and not ended:
            found = None
        seconds = (found if until in ("text", "exit") and found else last) - step_start
        save(got, len(results))
        everything += got
        results.append({"bytes": len(got), "seconds": round(seconds, 4),
                        "reached": until == "quiet" or found is not None})
        if len(results) == 1:
            cpu = None if ended else processor_seconds(pid)
            results[0]["cpu_s"] = None if cpu is None else round(cpu, 6)
    os.close(fd)  # a program still running sees its terminal hang up
    if not ended:
        time.sleep(0.2)
        try:
            os.kill(pid, 15)
        except ProcessLookupError:
            pass
    os.waitpid(pid, 0)
    print(json.dumps(results))


main()
