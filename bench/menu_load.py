#!/usr/bin/env python3
"""What a big menu file costs the menu program: the same five-entry menu (bench/five_entries.dat)
alone and after 1 MB of comment lines, the built program in an 80x25 pseudo-terminal
(bench/pty_run.py, VPC_DISPLAY=terminal), for one build or for two in turns (the build before a
change and the build after it).

Usage: menu_load.py [--rounds N] PELLIDOR [PELLIDOR_BEFORE]
Each round runs every build on the small menu and on the big one, in an order that turns with
the round, so that a machine busier in one round than another moves all alike. Printed:
  first_cpu_ms   the program's processor time up to its first frame (from its threads'
                 schedstat; exec and loading included, the harness's fork not): median [first-third
                 quartile] of the rounds, for each build and menu
  added_ms       what the 1 MB adds: big minus small of the same build in the same round
  big/small      the ratio of the two, paired by round
  after/before   with two builds: the after build's figure over the before build's, paired by round
and from single runs, which a busy machine does not change:
  instructions   the whole run's instructions (valgrind --tool=callgrind, VPC_DISPLAY=headless,
                 Esc and Enter typed: the quit question answered yes), when valgrind is installed
  system calls   poll, read and pread64 calls over the whole run in the pseudo-terminal (strace -f
                 -c), when strace is installed
"""
import os
import random
import json
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
COMMENT = b"; Commentaar dat de lader overslaat, regel na regel, tot er een megabyte staat.\r\n"
STEPS = json.dumps([{"quiet": True}, {"send": "\u001b", "until": "text", "text": "Wilt u stoppen?"},
                    {"send": "\r", "until": "exit"}])


def quartiles(values):
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    return tuple(statistics.quantiles(values, n=4, method="inclusive"))


def spread(values, scale=1.0, digits=2):
    q1, q2, q3 = (v * scale for v in quartiles(values))
    return "%.*f [%.*f-%.*f]" % (digits, q2, digits, q1, digits, q3)


def folders(work, programs):
    """A folder for each build and menu: the program beside its PELLIDOR.DAT."""
    small = open(os.path.join(HERE, "five_entries.dat"), "rb").read()
    big = COMMENT * ((1 << 20) // len(COMMENT) + 1) + small
    made = {}
    for b, program in enumerate(programs):
        for name, menu in (("small", small), ("big", big)):
            folder = os.path.join(work, "%d-%s" % (b, name))
            os.mkdir(folder)
            with open(os.path.join(folder, "PELLIDOR.DAT"), "wb") as out:
                out.write(menu)
            os.symlink(program, os.path.join(folder, "pellidor"))
            made[b, name] = folder
    return made


def first_cpu(folder, wrapper=()):
    env = dict(os.environ, VPC_DISPLAY="terminal", COLORTERM="truecolor", QUIET_MS="300")
    out = subprocess.run([sys.executable, os.path.join(HERE, "pty_run.py"), STEPS, "--", *wrapper, "./pellidor"],
                         cwd=folder, env=env, capture_output=True, text=True, check=True).stdout
    steps = json.loads(out)
    if not all(s["reached"] for s in steps) or steps[0]["cpu_s"] is None:
        raise SystemExit("menu_load.py: the menu in %s did not come up and end as asked" % folder)
    return steps[0]["cpu_s"]


def instructions(folder):
    env = dict(os.environ, VPC_DISPLAY="headless", VPC_KEYS="Esc,Enter")
    with tempfile.NamedTemporaryFile() as out:
        subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name, "./pellidor"], cwd=folder,
                       env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for line in open(out.name):
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return None


def system_calls(folder):
    with tempfile.NamedTemporaryFile(mode="r") as out:
        first_cpu(folder, ("strace", "-f", "-c", "-o", out.name))
        counts = {}
        for line in out:
            fields = line.split()
            if len(fields) >= 5 and fields[-1] in ("poll", "read", "pread64"):
                counts[fields[-1]] = int(fields[3])
        return counts


def main():
    args = sys.argv[1:]
    rounds = 17
    if args and args[0] == "--rounds":
        rounds, args = int(args[1]), args[2:]
    if not 1 <= len(args) <= 2:
        raise SystemExit(__doc__)
    programs = [os.path.abspath(p) for p in args]
    names = ["after", "before"] if len(programs) == 2 else ["build"]
    work = tempfile.mkdtemp(prefix="menu-load-")
    try:
        made = folders(work, programs)
        cpu = {key: [] for key in made}
        for r in range(rounds):
            order = sorted(made)
            random.Random(r).shuffle(order)
            for key in order:
                cpu[key].append(first_cpu(made[key]))
        with open("/proc/loadavg") as load:
            print("%d rounds; %d cores, load average now %s" % (rounds, os.cpu_count(), load.read().split()[0]))
        print("%-8s %-28s %-28s %-28s %s" % ("build", "small, first_cpu_ms", "1 MB more, first_cpu_ms",
                                             "added_ms", "big/small"))
        added = {}
        for b, name in enumerate(names):
            small, big = cpu[b, "small"], cpu[b, "big"]
            added[b] = [x - y for x, y in zip(big, small)]
            print("%-8s %-28s %-28s %-28s %s" % (name, spread(small, 1e3), spread(big, 1e3), spread(added[b], 1e3),
                                                 spread([x / y for x, y in zip(big, small)])))
        if len(programs) == 2:
            print("after/before, paired by round: added_ms %s, 1 MB more %s, small %s" % (
                spread([a / b for a, b in zip(added[0], added[1]) if b > 0]),
                spread([a / b for a, b in zip(cpu[0, "big"], cpu[1, "big"])]),
                spread([a / b for a, b in zip(cpu[0, "small"], cpu[1, "small"])])))
        if shutil.which("valgrind"):
            for b, name in enumerate(names):
                small, big = instructions(made[b, "small"]), instructions(made[b, "big"])
                if small and big:
                    print("%-8s instructions: small %s, 1 MB more %s, added %s (%.1f a byte)" % (
                        name, format(small, ","), format(big, ","), format(big - small, ","), (big - small) / (1 << 20)))
        if shutil.which("strace"):
            for b, name in enumerate(names):
                for menu in ("small", "big"):
                    counts = system_calls(made[b, menu])
                    print("%-8s system calls, %-5s %s" % (name, menu, ", ".join(
                        "%s %d" % (call, counts.get(call, 0)) for call in ("poll", "read", "pread64"))))
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
