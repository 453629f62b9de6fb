#!/usr/bin/python3
"""The table and the summary of an experiment computed from its runs' files alone, to check
`experiment table` and `experiment summary` against: per run and generation the measures of
the scores file (NumPy's quantiles), whose highest food must be the statistics file's; per
condition and generation the mean, standard deviation, 95 % interval (SciPy's t), median and
quartiles over the runs. The table must load with pandas as numbers.

usage: experiment_summary.py DIR PROGRAM_TABLE.tsv PROGRAM_SUMMARY.tsv"""
import csv
import math
import sys

import numpy
import pandas
import scipy.stats

MEASURES = ["max_food", "mean_food", "median_food", "q1_food", "q3_food", "mean_bumps", "max_bumps"]


def lines_of(path):
    with open(path, newline="") as f:
        text = f.read()
    if not text.endswith("\r\n"):
        sys.exit(f"{path} does not end in CR LF")
    return text[:-2].split("\r\n")


def main():
    folder, table_path, summary_path = sys.argv[1:4]
    manifest = list(csv.reader(open(f"{folder}/manifest.tsv", newline=""), delimiter="\t"))
    varied = manifest[0][5:]
    runs = manifest[1:]

    table = pandas.read_csv(table_path, sep="\t")
    want_columns = ["run", "folder", "condition", "replicate", "seed"] + varied + ["generation"] + MEASURES
    if list(table.columns) != want_columns:
        sys.exit(f"table columns {list(table.columns)}, not {want_columns}")
    for column in ["run", "condition", "replicate", "seed", "generation"] + MEASURES:
        if not pandas.api.types.is_numeric_dtype(table[column]):
            sys.exit(f"table column {column} is not numeric")

    expected = []  # (run, folder, condition, replicate, seed, values, generation, measures)
    for run in runs:
        index, name, condition, replicate, seed = run[:5]
        scores = pandas.read_csv(f"{folder}/{name}/{name}.scores.tsv", sep="\t")
        statistics = {int(r.split("\t")[0]): int(r.split("\t")[1])
                      for r in lines_of(f"{folder}/{name}/{name}.dat")[1:]}
        for g, rows in scores.groupby("generation"):
            food = rows["food"].to_numpy(dtype=float)
            bumps = rows["bumps"].to_numpy(dtype=float)
            if len(food) != 240:
                sys.exit(f"{name} generation {g}: {len(food)} scores")
            if food.max() != statistics[g]:
                sys.exit(f"{name} generation {g}: highest food {food.max()}, statistics {statistics[g]}")
            measures = [food.max(), food.mean(), numpy.median(food), numpy.quantile(food, 0.25),
                        numpy.quantile(food, 0.75), bumps.mean(), bumps.max()]
            expected.append((int(index), name, int(condition), int(replicate), int(seed), run[5:], int(g), measures))
    if len(expected) != len(table):
        sys.exit(f"the table has {len(table)} rows, the scores give {len(expected)}")
    for (index, name, condition, replicate, seed, values, g, measures), (_, row) in zip(expected, table.iterrows()):
        got = [row["run"], row["folder"], row["condition"], row["replicate"], row["seed"], row["generation"]]
        if got != [index, name, condition, replicate, seed, g] or [str(row[k]) for k in varied] != values:
            sys.exit(f"table row {got} is not run {name} generation {g}")
        for m, want in zip(MEASURES, measures):
            if not math.isclose(row[m], want, rel_tol=1e-9, abs_tol=1e-12):
                sys.exit(f"{name} generation {g}: {m} {row[m]}, the scores give {want}")
    # the numbers must read back exactly as printed: the shortest text of each double
    for line in lines_of(table_path)[1:]:
        for text in line.split("\t")[5 + len(varied) + 1:]:
            if repr(float(text)).removesuffix(".0") != text:
                sys.exit(f"table number {text} is not the shortest text of {float(text)!r}")

    cells = {}
    for index, name, condition, replicate, seed, values, g, measures in expected:
        cells.setdefault((condition, g), (values, []))[1].append(measures)
    want = ["\t".join(varied + ["generation", "runs"] + [
        f"{m}_{p}" for m in ("max_food", "mean_food", "mean_bumps")
        for p in ("mean", "sd", "ci95", "median", "q1", "q3")])]
    for (condition, g) in sorted(cells):
        values, cell = cells[(condition, g)]
        n = len(cell)
        fields = values + [str(g), str(n)]
        for k in (0, 1, 5):
            xs = numpy.array([c[k] for c in cell])
            fields.append(f"{xs.mean():.3f}")
            if n < 2:
                fields += ["", ""]
            else:
                sd = xs.std(ddof=1)
                fields += [f"{sd:.3f}", f"{scipy.stats.t.ppf(0.975, n - 1) * sd / math.sqrt(n):.3f}"]
            fields += [f"{numpy.median(xs):.3f}", f"{numpy.quantile(xs, 0.25):.3f}",
                       f"{numpy.quantile(xs, 0.75):.3f}"]
        want.append("\t".join(fields))
    got = lines_of(summary_path)
    if len(got) != len(want):
        sys.exit(f"the summary has {len(got)} lines, the computation {len(want)}")
    for number, (a, b) in enumerate(zip(got, want), 1):
        fa, fb = a.split("\t"), b.split("\t")
        # a last decimal may differ by one where a value lies on the rounding edge
        same = len(fa) == len(fb) and all(
            x == y or (i >= len(varied) + 2 and x and y and abs(float(x) - float(y)) <= 0.0011)
            for i, (x, y) in enumerate(zip(fa, fb)))
        if not same:
            sys.exit(f"summary line {number}: the program gives\n  {a}\nthe computation\n  {b}")


main()
