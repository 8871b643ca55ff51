#!/usr/bin/env python3
"""Sets the editor's Replace All and Mark All beside sed, vim and grep.

Usage: bench/search/run_find_replace_bench.py [--megabytes 50] [--seed 1] [--build DIR] [--runs 3]

On the generated BASIC text (bench/gen_basic.py, kept under the build folder)
and copies of it made in the same run:
  Replace All of GOSUB with GOTO (find_replace_bench: load, replace, save;
  matching case like the peers, and without, the dialog's default), beside
  sed -i 's/GOSUB/GOTO/g' and vim -es -c '%s/GOSUB/GOTO/g' -c wq;
  Mark All of ^[0-9]+ REM beside grep -cE with LC_ALL=C.
Wall-clock seconds, the best of --runs runs each, the engines alternating so
that each sees the same load. The three outputs of the replacement must be
equal, and the line counts of Mark All and grep must agree.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "bench"))
from gen_basic import generated_file  # noqa: E402
from release_build import release_binary  # noqa: E402

MARK_PATTERN = "^[0-9]+ REM"



def timed(command, env=None):
    start = time.perf_counter()
    output = subprocess.run(command, check=True, capture_output=True, text=True, env=env).stdout
    return time.perf_counter() - start, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--megabytes", type=int, default=50)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "bench-find"))
    args = parser.parse_args()

    source = generated_file(args.megabytes, args.seed, os.path.join(args.build, "data"))
    binary = release_binary(args.build, "find_replace_bench")
    work = os.path.join(args.build, "work")
    os.makedirs(work, exist_ok=True)
    copies = {name: os.path.join(work, name + ".bas") for name in ("torvik", "sed", "vim")}
    commands = {
        "Replace All (match case)": lambda: [binary, copies["torvik"], "replace", "GOSUB", "GOTO", "1"],
        "Replace All (any case)": lambda: [binary, copies["torvik"], "replace", "GOSUB", "GOTO", "0"],
        "sed -i": lambda: ["sed", "-i", "s/GOSUB/GOTO/g", copies["sed"]],
        "vim -es": lambda: ["vim", "-u", "NONE", "-i", "NONE", "-N", "-es",
                            "-c", "%s/GOSUB/GOTO/g", "-c", "wq", copies["vim"]],
    }
    best = {}
    outputs = {}
    for _ in range(args.runs):
        for name, command in commands.items():
            for copy in copies.values():
                shutil.copyfile(source, copy)
            seconds, output = timed(command())
            best[name] = min(best.get(name, seconds), seconds)
            outputs[name] = output.strip()
    shutil.copyfile(source, copies["sed"])
    shutil.copyfile(source, copies["vim"])
    shutil.copyfile(source, copies["torvik"])
    timed(commands["sed -i"]())
    timed(commands["vim -es"]())
    timed(commands["Replace All (match case)"]())
    same = filecmp.cmp(copies["torvik"] + ".out", copies["sed"], shallow=False) and \
        filecmp.cmp(copies["vim"], copies["sed"], shallow=False)

    size = os.path.getsize(source) / 1e6
    print("%.1f MB, seed %d; wall-clock seconds, best of %d" % (size, args.seed, args.runs))
    print("| Replace All GOSUB -> GOTO | seconds | note |")
    print("|---|---|---|")
    for name in commands:
        print("| %s | %.2f | %s |" % (name, best[name], outputs[name]))
    ours = best["Replace All (match case)"]
    print("ratio to sed %.2f (target <= 3), to vim %.2f (target < 1); outputs equal: %s"
          % (ours / best["sed -i"], ours / best["vim -es"], same))

    env = dict(os.environ, LC_ALL="C")
    mark, grep = None, None
    for _ in range(args.runs):
        _, output = timed([binary, source, "mark", MARK_PATTERN])
        rate = float(output.split()[-2])
        marked = int(output.split()[1])
        mark = rate if mark is None else max(mark, rate)
        seconds, output = timed(["grep", "-cE", MARK_PATTERN, source], env=env)
        grep = seconds if grep is None else min(grep, seconds)
        counted = int(output.strip())
    grep_rate = size / grep
    print("Mark All %s: %.1f MB/s (%d lines); grep -cE %.1f MB/s (%d lines); ratio %.2f (target >= 0.25)"
          % (MARK_PATTERN, mark, marked, grep_rate, counted, mark / grep_rate))
    return 0 if same and marked == counted else 1


if __name__ == "__main__":
    sys.exit(main())
