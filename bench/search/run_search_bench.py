#!/usr/bin/env python3
"""Compares the editor's search with its peers on one generated BASIC file.

Usage: bench/search/run_search_bench.py [--megabytes 50] [--seed 1] [--build DIR]

Generates the text with bench/gen_basic.py (kept under the build folder, never
committed), builds search_compare in a Release build folder when missing,
and for each pattern measures, on the same file:
  FindText    the editor engine over the whole buffer (search_compare), matching
              case like the peers; FindText/i without matching case (the
              editor's default), for information
  grep -c     GNU grep -cE with LC_ALL=C
  std::regex  line by line (search_compare)
  python re   re.search line by line, the backtracking peer
Each engine counts the lines that hold a match; the counts must agree. Rates
are in MB/s of CPU time (best of a few runs), which a busy shared machine
disturbs far less than wall-clock time; the table ends with the ratios the
targets are set in.
"""
import argparse
import os
import re
import subprocess
import sys
import time

PATTERNS = ["GOSUB", "[0-9]+ PRINT", "GOTO|GOSUB", "^10"]
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from gen_basic import generated_file  # noqa: E402
from release_build import release_binary  # noqa: E402



def engine_rows(binary, path):
    """{(engine, pattern): (count, MB/s)} from search_compare's output."""
    output = subprocess.run([binary, path, "--ignore-case"] + PATTERNS, check=True,
                            capture_output=True, text=True).stdout
    rows = {}
    for line in output.splitlines():
        if line.startswith("#"):
            continue
        engine, rest = line[:11].strip(), line[11:]
        fields = rest.split()
        rate, count = float(fields[-1]), int(fields[-3])
        pattern = " ".join(fields[:-3])
        rows[(engine, pattern)] = (count, rate)
    return rows


def best_of(runs, action):
    """The result of action and the least CPU seconds it reported."""
    best, result = None, None
    for _ in range(runs):
        result, seconds = action()
        best = seconds if best is None else min(best, seconds)
    return result, best


def grep_rate(pattern, path, size):
    env = dict(os.environ, LC_ALL="C")

    def run():
        child = subprocess.Popen(["grep", "-cE", pattern, path], env=env,
                                 stdout=subprocess.PIPE, text=True)
        output = child.stdout.read()
        _, _, usage = os.wait4(child.pid, 0)
        child.stdout.close()
        return int(output.strip() or 0), usage.ru_utime + usage.ru_stime

    count, seconds = best_of(3, run)
    return count, size / 1e6 / seconds


def python_rate(pattern, lines, size):
    compiled = re.compile(pattern.encode())

    def run():
        start = time.process_time()
        count = sum(1 for line in lines if compiled.search(line))
        return count, time.process_time() - start

    count, seconds = best_of(2, run)
    return count, size / 1e6 / seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--megabytes", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench-search"))
    args = parser.parse_args()

    path = generated_file(args.megabytes, args.seed, os.path.join(args.build, "data"))
    binary = release_binary(args.build, "search_compare")
    size = os.path.getsize(path)
    rows = engine_rows(binary, path)
    with open(path, "rb") as text:
        lines = text.read().split(b"\n")
    for pattern in PATTERNS:
        rows[("grep -c", pattern)] = grep_rate(pattern, path, size)
        rows[("python re", pattern)] = python_rate(pattern, lines, size)

    engines = ["FindText", "FindText/i", "grep -c", "std::regex", "python re"]
    print("%.1f MB, seed %d; MB/s (lines matched)" % (size / 1e6, args.seed))
    print("| pattern | " + " | ".join(engines) + " | FindText / python | FindText / grep |")
    print("|---" * (len(engines) + 3) + "|")
    agree = True
    for pattern in PATTERNS:
        cells = []
        counts = set()
        for engine in engines:
            count, rate = rows[(engine, pattern)]
            counts.add(count)
            cells.append("%.1f (%d)" % (rate, count))
        agree = agree and len(counts) == 1
        ours = rows[("FindText", pattern)][1]
        print("| `%s` | %s | %.1f | %.2f |" % (pattern, " | ".join(cells),
                                               ours / rows[("python re", pattern)][1],
                                               ours / rows[("grep -c", pattern)][1]))
    if not agree:
        print("MISMATCH: the engines do not agree on the number of lines matched")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
