"""Builds one benchmark program in a Release build folder of its own (no GUI,
no tests) when it is missing, for the benchmark runner scripts."""
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def release_binary(folder, target):
    """Path of target's program in folder, configured and built once."""
    binary = os.path.join(folder, "bin", target)
    if not os.path.exists(binary):
        subprocess.run(["cmake", "-S", ROOT, "-B", folder, "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DTORVIK_GUI=OFF",
                        "-DTORVIK_TESTS=OFF", "-DTORVIK_BENCH=ON"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", folder, "--target", target], check=True)
    return binary
