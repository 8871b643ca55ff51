#!/usr/bin/env python3
"""Loading and saving generated BASIC text: the editor buffer beside vim and
the minimal line-list loop, each in its own process so its peak memory can
be taken from the kernel's accounting.

Usage: compare_files.py [build dir (build/release)] [megabytes ...] (default: 10 100)

Prints per size, for each of vim (the whole run of `vim -es -c q`), the
minimal loop, LoadFile and SaveFile: MB/s in a fresh process (best of 3
processes: a file is opened once, into a cold heap), MB/s warm (best of 3
passes in one process, the heap already grown; not for vim), and peak
resident memory of the whole process per MB of text. The text comes from
bench/gen_basic.py with seed 1, kept in /tmp between runs.
"""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SEED = 1
sys.path.insert(0, os.path.join(HERE, ".."))
from gen_basic import generated_file  # noqa: E402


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


def probe_rates(probe, mode, path):
    """(cold MB/s, warm MB/s, peak kB) of one probe mode."""
    cold, peaks = 0.0, []
    for _ in range(3):
        out, _, peak = run([probe, mode, path, "1"])
        cold = max(cold, float(out.split()[3]))
        peaks.append(peak)
    out, _, _ = run([probe, mode, path, "3"])
    return cold, float(out.split()[3]), min(peaks)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    sizes = [int(s) for s in sys.argv[2:]] or [10, 100]
    probe = os.path.join(build, "bin", "editor_file_probe")
    print("%-5s %-14s %10s %10s %12s" % ("MB", "what", "MB/s cold", "MB/s warm", "peak kB/MB"))
    names = {"loop": "minimal loop", "load": "LoadFile", "save": "SaveFile"}
    for megabytes in sizes:
        path = generated_file(megabytes, SEED, "/tmp")
        size_mb = os.path.getsize(path) / 1e6
        vim = [run(["vim", "-es", "-c", "q", path]) for _ in range(3)]
        rows = [("vim -es -c q", size_mb / min(v[1] for v in vim), None,
                 min(v[2] for v in vim))]
        for mode in ("loop", "load", "save"):
            rows.append((names[mode],) + probe_rates(probe, mode, path))
        for what, cold, warm, peak in rows:
            warm_text = "%10.1f" % warm if warm else "%10s" % "-"
            print("%-5d %-14s %10.1f %s %12.0f" % (megabytes, what, cold, warm_text,
                                                  peak / size_mb))
        loop, load = rows[1], rows[2]
        print("%-5d %-14s %9.0f%% %9.0f%%" % (megabytes, "LoadFile/loop", 100 * load[1] / loop[1],
                                            100 * load[2] / loop[2]))
        print("%-5d %-14s %9.1fx" % (megabytes, "LoadFile/vim", load[1] / rows[0][1]))
        sys.stdout.flush()


if __name__ == "__main__":
    main()
