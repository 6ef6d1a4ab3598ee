#!/usr/bin/env python3
"""Does the size of the folder a program starts in show? The menu and the viewer, headless, each
in a folder of 0, 5,000 and 20,000 other names of two kinds: names that need DOS aliases (a blank
in each) and plain names. Each run ends at the first wait for a key, after the first whole frame
(exit code 3). Reports, per folder, the median processor time and wall time from the start to
that end and the median peak memory, with the spread (lowest to highest) over interleaved
rounds, and the difference of the medians to the folder without other names. The goals are
held against processor time, which a busy machine disturbs far less than wall time.

Usage: folder_size.py BUILD_DIR [ROUNDS]
The folders are made under a temporary directory and removed at the end. Needs /usr/bin/time.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [0, 5000, 20000]
KINDS = {"alias": "needs alias {:05d}.txt", "plain": "plain{:05d}.txt"}
# How close the biggest folders must come to the empty one (the goals).
GOALS = {"alias": (50.0, 2048), "plain": (5.0, 512)}


def make_folder(root, source, kind, size, program, program_name):
    folder = os.path.join(root, f"{program_name}-{kind}-{size}")
    os.mkdir(folder)
    for i in range(size):
        with open(os.path.join(folder, KINDS[kind].format(i)), "w"):
            pass
    shutil.copy(os.path.join(source, "examples/demo/PELLIDOR.DAT"), folder)
    shutil.copy(os.path.join(source, "examples/demo/LEESMIJ.TXT"), folder)
    os.symlink(program, os.path.join(folder, program_name))
    return folder


def run_once(folder, program_name):
    """Processor time (user and system, of the program and the /usr/bin/time around it, whose own
    share is in every figure alike) and wall time in seconds from the start to the end at the
    first key wait, and the program's peak memory in kB."""
    env = dict(os.environ)
    env.update({"VPC_DISPLAY": "headless", "VPC_KEYS": ""})
    for name in ("VPC_DUMP", "VPC_PNG", "VPC_FRAMES", "VPC_DRIVES"):
        env.pop(name, None)
    peak_file = os.path.join(os.path.dirname(folder), "peak")
    start = time.perf_counter()
    child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file, os.path.join(folder, program_name)],
                             cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 3:
        sys.exit(f"{program_name} in {folder} ended with {child.returncode}, not at a key wait")
    with open(peak_file) as peak:
        return usage.ru_utime + usage.ru_stime, elapsed, int(peak.read().split()[-1])


def spread(values, scale, digits):
    return f"{statistics.median(values) * scale:.{digits}f} ({min(values) * scale:.{digits}f}-{max(values) * scale:.{digits}f})"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    programs = {"pellidor": os.path.join(build, "programs/pellidor/pellidor"),
                "txtview": os.path.join(build, "programs/txtview/txtview")}
    root = tempfile.mkdtemp(prefix="folder_size_")
    try:
        folders = []
        for name, program in programs.items():
            for kind in KINDS:
                for size in SIZES:
                    if size == 0 and kind != "alias":
                        continue
                    folders.append((name, kind, size, make_folder(root, source, kind, size, program, name)))
        cpu = {f: [] for f in folders}
        wall = {f: [] for f in folders}
        memory = {f: [] for f in folders}
        for _ in range(rounds):
            for f in folders:
                processor, elapsed, peak = run_once(f[3], f[0])
                cpu[f].append(processor)
                wall[f].append(elapsed)
                memory[f].append(peak)
        print(f"{rounds} interleaved rounds; medians (lowest-highest); load average {os.getloadavg()[0]:.1f}")
        print(f"{'program':9}{'folder':21}{'processor, ms':>20}{'wall, ms':>22}{'peak, kB':>20}"
              f"{'vs no names: cpu ms, wall ms, kB':>36}")
        failed = False
        for name in programs:
            empty = next(f for f in folders if f[0] == name and f[2] == 0)
            for f in folders:
                if f[0] != name:
                    continue
                extra_cpu = (statistics.median(cpu[f]) - statistics.median(cpu[empty])) * 1000
                extra_wall = (statistics.median(wall[f]) - statistics.median(wall[empty])) * 1000
                extra_memory = statistics.median(memory[f]) - statistics.median(memory[empty])
                label = "no other names" if f[2] == 0 else f"{f[2]:,} {f[1]} names"
                print(f"{name:9}{label:21}{spread(cpu[f], 1000, 1):>20}{spread(wall[f], 1000, 1):>22}"
                      f"{spread(memory[f], 1, 0):>20}{extra_cpu:>+18.1f}, {extra_wall:+.1f}, {extra_memory:+.0f}")
                if f[2] == max(SIZES):
                    goal_ms, goal_kb = GOALS[f[1]]
                    if extra_cpu > goal_ms or extra_memory > goal_kb:
                        failed = True
                        print(f"  goal missed: within {goal_ms} ms and {goal_kb} kB of the folder without other names")
        return 1 if failed else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
