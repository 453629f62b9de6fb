#!/usr/bin/env python3
"""The summary of an experiment computed from its runs' statistics files alone, to check
`experiment summary` against: mean, standard deviation and 95 % interval (Student's t,
its quantile found by integrating the density) per condition and generation.

usage: experiment_summary.py DIR PROGRAM_SUMMARY.tsv"""
import csv
import math
import sys


def t_density(x, df):
    c = math.lgamma((df + 1) / 2) - math.lgamma(df / 2) - 0.5 * math.log(df * math.pi)
    return math.exp(c - (df + 1) / 2 * math.log1p(x * x / df))


def central(t, df, steps=20000):
    # Simpson's rule over [0, t], after the change x = tan(u) that keeps the tail short
    a, b = 0.0, math.atan(t)
    h = (b - a) / steps
    total = 0.0
    for i in range(steps + 1):
        u = a + i * h
        w = 1 if i in (0, steps) else (4 if i % 2 else 2)
        total += w * t_density(math.tan(u), df) / math.cos(u) ** 2
    return 2 * total * h / 3


def t95(df):
    low, high = 0.0, 100.0
    while high - low > 1e-10:
        mid = (low + high) / 2
        if central(mid, df) < 0.95:
            low = mid
        else:
            high = mid
    return (low + high) / 2


def rows_of(path):
    with open(path, newline="") as f:
        lines = f.read().split("\r\n")
    out = {}
    for line in lines[1:]:
        if line:
            g, mf, af, mb, ab = (int(x) for x in line.split("\t"))
            out[g] = (mf, af, ab)
    return out


def main():
    folder, program = sys.argv[1], sys.argv[2]
    with open(f"{folder}/manifest.tsv", newline="") as f:
        manifest = list(csv.reader(f, delimiter="\t"))
    header, runs = manifest[0], manifest[1:]
    varied = header[5:]
    cells = {}
    values = {}
    for run in runs:
        folder_name, condition = run[1], int(run[2])
        values[condition] = run[5:]
        for g, measures in rows_of(f"{folder}/{folder_name}/{folder_name}.dat").items():
            cells.setdefault((condition, g), []).append(measures)
    want = ["\t".join(varied + ["generation", "runs"] + [
        f"{m}_{p}" for m in ("max_food", "mean_food", "mean_bumps") for p in ("mean", "sd", "ci95")])]
    for (condition, g) in sorted(cells):
        cell = cells[(condition, g)]
        n = len(cell)
        fields = values[condition] + [str(g), str(n)]
        for k in range(3):
            xs = [c[k] for c in cell]
            mean = sum(xs) / n
            fields.append(f"{mean:.3f}")
            if n < 2:
                fields += ["", ""]
                continue
            sd = math.sqrt(sum((x - mean) ** 2 for x in xs) / (n - 1))
            fields += [f"{sd:.3f}", f"{t95(n - 1) * sd / math.sqrt(n):.3f}"]
        want.append("\t".join(fields))
    with open(program, newline="") as f:
        got = f.read()
    if not got.endswith("\r\n"):
        sys.exit("the summary does not end in CR LF")
    got = got[:-2].split("\r\n")
    if len(got) != len(want):
        sys.exit(f"the summary has {len(got)} lines, the computation {len(want)}")
    for number, (a, b) in enumerate(zip(got, want), 1):
        fa, fb = a.split("\t"), b.split("\t")
        # the interval's last decimal may differ by one where the two quantiles part
        same = len(fa) == len(fb) and all(
            x == y or (i >= len(varied) + 2 and x and y and abs(float(x) - float(y)) <= 0.0011)
            for i, (x, y) in enumerate(zip(fa, fb)))
        if not same:
            sys.exit(f"line {number}: the program gives\n  {a}\nthe computation\n  {b}")


main()
