#!/usr/bin/env python3
"""Times whole commands in interleaved rounds, each round in a new random order.

Every round runs each command once, after WARMUP rounds that are not counted,
so builds or programs compared side by side see the same moments of a shared
machine. Prints, per command, the median and the 90th percentile of the wall
time and of the CPU time (user + system, from the kernel's accounting of the
finished child), and the ratio of each median to that of the first command.

    bench/shuffled-rounds.py [--rounds N] [--warmup N] [--cwd DIR] -- 'CMD 1' 'CMD 2' ...

Each command is split as a shell splits words (no shell runs it); its output
goes to /dev/null. Pin the whole run with `taskset -c 2,3 bench/shuffled-rounds.py ...`.
"""

import argparse
import os
import random
import shlex
import statistics
import subprocess
import time


def run_once(argv, cwd):
    start = time.perf_counter()
    child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--warmup", type=int, default=2)
    parser.add_argument("--cwd", default=".")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    commands = [shlex.split(c) for c in args.commands]
    rng = random.Random(args.seed)
    walls = {i: [] for i in range(len(commands))}
    cpus = {i: [] for i in range(len(commands))}
    for round_number in range(args.warmup + args.rounds):
        order = list(range(len(commands)))
        rng.shuffle(order)
        for i in order:
            wall, cpu = run_once(commands[i], args.cwd)
            if round_number >= args.warmup:
                walls[i].append(wall)
                cpus[i].append(cpu)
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
