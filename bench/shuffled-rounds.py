#!/usr/bin/env python3
"""Times whole commands in interleaved rounds, each round in a new random order.

Every round runs each command once, after WARMUP rounds that are not counted,
so builds or programs compared side by side see the same moments of a shared
machine. Prints, per command, the median and the 90th percentile of the wall
time and of the CPU time (user + system, from the kernel's accounting of the
finished child), and the ratio of each median to that of the first command.

    bench/shuffled-rounds.py [--rounds N] [--warmup N] [--cwd DIR] [--json FILE]
                             [--vmstat PREFIX,...] [--counter FILE]... [--pause S [--busy]]
                             -- 'CMD 1' 'CMD 2' ...

Each command is split as a shell splits words (no shell runs it); its output
goes to /dev/null. Pin the whole run with `taskset -c 2,3 bench/shuffled-rounds.py ...`.

--json FILE writes every counted run: wall, user and system seconds, minor and
major page faults and max RSS (KiB) from the child's rusage (the figures
`/usr/bin/time -f '%R %F %M'` prints; the max RSS of a child forked from this
interpreter starts at the interpreter's own), its exit status, its round and
its place in the round. --vmstat (the /proc/vmstat counters whose names start
with one of the prefixes) and --counter (a file holding one integer) add to
each run the change of those counters during the run ("during") and from the
end of the run before, of any command, to its start ("before"). They count
the whole machine, not only the child. --pause sleeps that long before each
run, outside the timed span; with --busy it spins on the CPU instead, so that
the core does not idle.
"""

import argparse
import json
import os
import random
import shlex
import statistics
import subprocess
import time


def counters(prefixes, files):
    values = {}
    if prefixes:
        with open("/proc/vmstat") as f:
            for line in f:
                name, value = line.split()
                if name.startswith(prefixes):
                    values[name] = int(value)
    for path in files:
        with open(path) as f:
            values[path] = int(f.read())
    return values


def run_once(argv, cwd, prefixes, files, last):
    before = counters(prefixes, files)
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    after = counters(prefixes, files)
    run = {"wall": wall, "user": usage.ru_utime, "sys": usage.ru_stime,
           "minflt": usage.ru_minflt, "majflt": usage.ru_majflt, "maxrss": usage.ru_maxrss,
           "status": os.waitstatus_to_exitcode(status),
           "during": {k: v - before[k] for k, v in after.items()},
           "before": {k: v - last[k] for k, v in before.items() if k in last}}
    return run, after


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--cwd", default=".")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--json", default=None)
    parser.add_argument("--vmstat", default="")
    parser.add_argument("--counter", action="append", default=[])
    parser.add_argument("--pause", type=float, default=0)
    parser.add_argument("--busy", action="store_true")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    commands = [shlex.split(c) for c in args.commands]
    prefixes = tuple(p for p in args.vmstat.split(",") if p)
    rng = random.Random(args.seed)
    walls = {i: [] for i in range(len(commands))}
    cpus = {i: [] for i in range(len(commands))}
    runs = {i: [] for i in range(len(commands))}
    last = {}
    for round_number in range(args.warmup + args.rounds):
        order = list(range(len(commands)))
        rng.shuffle(order)
        for place, i in enumerate(order):
            if args.busy:
                end = time.perf_counter() + args.pause
                while time.perf_counter() < end:
                    pass
            elif args.pause > 0:
                time.sleep(args.pause)
            run, last = run_once(commands[i], args.cwd, prefixes, args.counter, last)
            if round_number >= args.warmup:
                walls[i].append(run["wall"])
                cpus[i].append(run["user"] + run["sys"])
                run.update(round=round_number - args.warmup, place=place)
                runs[i].append(run)
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"rounds": args.rounds, "warmup": args.warmup, "pause": args.pause,
                       "busy": args.busy,
                       "commands": [{"command": c, "runs": runs[i]}
                                    for i, c in enumerate(args.commands)]}, f)
    first_wall = statistics.median(walls[0])
    first_cpu = statistics.median(cpus[0])
    print(f"{args.rounds} rounds, shuffled; ms, median (90th percentile); ratio of medians to the first")
    print(f"{'wall':>17} {'cpu':>17} {'wall x':>7} {'cpu x':>6}  command")
    for i, argv in enumerate(commands):
        wall = statistics.median(walls[i])
        cpu = statistics.median(cpus[i])
        print(f"{wall * 1e3:7.2f} ({percentile(walls[i], 0.9) * 1e3:7.2f}) "
              f"{cpu * 1e3:7.2f} ({percentile(cpus[i], 0.9) * 1e3:7.2f}) "
              f"{wall / first_wall:7.3f} {cpu / first_cpu:6.3f}  {' '.join(argv)}")


if __name__ == "__main__":
    main()
