#!/usr/bin/env python3
"""Writes generated BASIC source text for benchmarks to standard output.

Usage: gen_basic.py <megabytes> <seed> > file.bas

The text is a classic line-numbered BASIC program of about the given size
(1 MB = 1,000,000 bytes; the last line is completed, so the output can be a
line longer), with CR LF line ends, statements, functions, operators, string
literals, comments and an occasional tab. The same megabytes and seed always
give the same bytes.
"""
import os
import random
import subprocess
import sys

VARIABLES = ["A", "B", "C", "I", "J", "K", "N", "X", "Y", "Z", "T1", "V2", "CNT", "SUM"]
STRINGS = ["A$", "B$", "N$", "T$"]
FUNCTIONS = ["ABS", "INT", "SGN", "SQR", "SIN", "COS", "RND", "PEEK", "LEN", "ASC", "VAL"]
WORDS = ["HELLO", "BOARD", "READY", "VALUE", "COUNT", "ERROR", "DONE", "TEMP", "PORT"]


def expression(rng, depth=0):
    choice = rng.random()
    if depth > 2 or choice < 0.35:
        return rng.choice(VARIABLES) if rng.random() < 0.6 else str(rng.randint(0, 9999))
    if choice < 0.55:
        return "%s(%s)" % (rng.choice(FUNCTIONS), expression(rng, depth + 1))
    op = rng.choice(["+", "-", "*", "/", " AND ", " OR ", " MOD ", "="])
    return expression(rng, depth + 1) + op + expression(rng, depth + 1)


def quoted(rng):
    return '"%s"' % " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 4)))


def statement(rng, number):
    kind = rng.random()
    if kind < 0.20:
        return "PRINT %s;%s" % (quoted(rng), expression(rng))
    if kind < 0.40:
        return "LET %s = %s" % (rng.choice(VARIABLES), expression(rng))
    if kind < 0.50:
        return "IF %s THEN %d" % (expression(rng), rng.randint(1, number // 10 + 1) * 10)
    if kind < 0.58:
        return "FOR %s = 1 TO %d STEP %d" % (rng.choice("IJK"), rng.randint(2, 500),
                                              rng.randint(1, 5))
    if kind < 0.64:
        return "NEXT %s" % rng.choice("IJK")
    if kind < 0.70:
        return "GOSUB %d" % (rng.randint(1, 999) * 10)
    if kind < 0.74:
        return "RETURN"
    if kind < 0.80:
        return "POKE %d,%s" % (rng.randint(0, 65535), expression(rng))
    if kind < 0.86:
        return "INPUT %s;%s" % (quoted(rng), rng.choice(STRINGS))
    if kind < 0.92:
        return "REM " + " ".join(rng.choice(WORDS).lower() for _ in range(rng.randint(1, 6)))
    if kind < 0.96:
        return "%s = LEFT$(%s,%d) ' %s" % (rng.choice(STRINGS), rng.choice(STRINGS),
                                          rng.randint(1, 9), rng.choice(WORDS).lower())
    return "GOTO %d" % (rng.randint(1, 999) * 10)


def generated_file(megabytes, seed, folder):
    """Path of the generated text in folder, generating it once per size and seed."""
    path = os.path.join(folder, "basic_%smb_seed%d.bas" % (megabytes, seed))
    if not os.path.exists(path):
        os.makedirs(folder, exist_ok=True)
        with open(path + ".tmp", "wb") as out:
            subprocess.run([sys.executable, os.path.abspath(__file__), str(megabytes), str(seed)],
                           stdout=out, check=True)
        os.replace(path + ".tmp", path)
    return path


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gen_basic.py <megabytes> <seed>")
    target = int(float(sys.argv[1]) * 1_000_000)
    rng = random.Random(int(sys.argv[2]))
    out = sys.stdout.buffer
    written = 0
    number = 10
    chunk = []
    while written < target:
        line = "%d %s" % (number, statement(rng, number))
        if rng.random() < 0.05:
            line = line.replace(" ", "\t", 1)
        data = (line + "\r\n").encode("ascii")
        chunk.append(data)
        written += len(data)
        number += 10
        if len(chunk) >= 4096:
            out.write(b"".join(chunk))
            chunk.clear()
    out.write(b"".join(chunk))


if __name__ == "__main__":
    main()
