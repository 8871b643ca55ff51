#!/usr/bin/env python3
"""Loading and saving generated BASIC text: the editor buffer beside vim and
the minimal line-list loop, each in its own process so its peak memory can
be taken from the kernel's accounting.

Usage: compare_files.py <build dir> [megabytes ...]   (default: 10 100)

Prints per size: MB/s (best of 3 in the process; vim: the whole run of
`vim -es -c q`, once) and peak resident memory per MB of text. The text comes
from bench/gen_basic.py with seed 1, kept in /tmp between runs.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 1


def text_file(megabytes):
    path = "/tmp/torvik-bench-%dmb-seed%d.bas" % (megabytes, SEED)
    if not os.path.exists(path):
        with open(path + ".part", "wb") as out:
            subprocess.run([sys.executable, os.path.join(HERE, "..", "gen_basic.py"),
                            str(megabytes), str(SEED)], stdout=out, check=True)
        os.rename(path + ".part", path)
    return path


def run(argv):
    """Runs argv; returns (its stdout, wall seconds, peak RSS in kB)."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    seconds = time.monotonic() - start
    if status != 0:
        sys.exit("%s failed with status %d" % (" ".join(argv), status))
    return out.decode(), seconds, usage.ru_maxrss


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/editor-core-release"
    sizes = [int(s) for s in sys.argv[2:]] or [10, 100]
    probe = os.path.join(build, "bin", "editor_file_probe")
    print("%-6s %-16s %9s %14s" % ("MB", "what", "MB/s", "peak kB/MB"))
    for megabytes in sizes:
        path = text_file(megabytes)
        size_mb = os.path.getsize(path) / 1e6
        rows = []
        _, seconds, peak = run(["vim", "-es", "-c", "q", path])
        rows.append(("vim -es -c q", size_mb / seconds, peak))
        for mode in ("loop", "load", "save"):
            out, _, peak = run([probe, mode, path, "3"])
            rows.append(({"loop": "minimal loop", "load": "LoadFile",
                          "save": "SaveFile"}[mode], float(out.split()[3]), peak))
        for what, rate, peak in rows:
            print("%-6d %-16s %9.1f %14.0f" % (megabytes, what, rate, peak / size_mb))
        loop_rate = rows[1][1]
        print("%-6d %-16s %8.0f%%" % (megabytes, "LoadFile/loop", 100 * rows[2][1] / loop_rate))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
