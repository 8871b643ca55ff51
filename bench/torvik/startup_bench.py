#!/usr/bin/env python3
"""startup_bench.py - start-up time of the Torvik program to its first
painted main window, and its peak memory after start.

Runs startup_probe several times on the offscreen platform and, when Xvfb
is installed, under a private Xvfb server; each run gets a fresh settings
store. Prints, per platform, the median time from main() to the first
paint, the median wall time from process launch to the report (library
loading included), and the median peak resident memory.

    startup_bench.py PATH/TO/startup_probe [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_once(probe, env):
    with tempfile.TemporaryDirectory() as config:
        env = dict(env, XDG_CONFIG_HOME=config)
        started = time.perf_counter()
        out = subprocess.run([probe], env=env, capture_output=True, text=True, timeout=60)
        wall_ms = (time.perf_counter() - started) * 1000.0
    fields = out.stdout.split()
    if out.returncode != 0 or len(fields) < 4:
        raise RuntimeError(f"probe failed: {out.returncode} {out.stdout} {out.stderr[-400:]}")
    return float(fields[1]), wall_ms, int(fields[3])


def measure(name, probe, env, runs):
    run_once(probe, env)  # warm the file cache
    results = [run_once(probe, env) for _ in range(runs)]
    paint = statistics.median(r[0] for r in results)
    wall = statistics.median(r[1] for r in results)
    rss = statistics.median(r[2] for r in results)
    print(f"{name:10s} first paint {paint:7.1f} ms (median of {runs}), "
          f"launch to exit {wall:7.1f} ms, peak RSS {rss / 1024:6.1f} MiB")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    probe = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    base = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    base.pop("DISPLAY", None)
    measure("offscreen", probe, dict(base, QT_QPA_PLATFORM="offscreen"), runs)
    if shutil.which("Xvfb"):
        display = ":97"
        server = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(1.0)
            measure("xvfb", probe, dict(base, QT_QPA_PLATFORM="xcb", DISPLAY=display), runs)
        finally:
            server.terminate()
            server.wait()


if __name__ == "__main__":
    main()
