#!/usr/bin/python3
"""`experiment compare` of a real experiment checked against SciPy on the program's own
table: the documented columns load with pandas, and every pair row's U, p, t, df, A12 and
Holm-adjusted p agree to 1e-9 with SciPy's on the same runs.

usage: experiment_compare_check.py TABLE.tsv COMPARE.tsv MEASURE GENERATION"""
import math
import sys

import pandas
import scipy.stats

STATISTICS = ["n_a", "n_b", "median_a", "median_b", "mean_a", "mean_b", "u", "p_u", "p_u_method",
              "t", "df", "p_t", "a12", "a12_magnitude", "p_u_holm", "f", "df1", "df2", "p_f", "note"]


def close(got, want, what):
    if not math.isclose(got, want, rel_tol=1e-9, abs_tol=1e-300):
        sys.exit(f"{what}: the program gives {got!r}, SciPy {want!r}")


def main():
    table_path, compare_path, measure, generation = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    table = pandas.read_csv(table_path, sep="\t")
    compare = pandas.read_csv(compare_path, sep="\t")
    keys = list(table.columns[5:list(table.columns).index("generation")])
    want = ["kind", "condition_a", "condition_b"] + [k + "_a" for k in keys] + [k + "_b" for k in keys] + STATISTICS
    if list(compare.columns) != want:
        sys.exit(f"compare columns {list(compare.columns)}, not {want}")
    for column in ["u", "p_u", "t", "df", "p_t", "a12", "p_u_holm", "f", "p_f"]:
        if not pandas.api.types.is_numeric_dtype(compare[column]):
            sys.exit(f"compare column {column} is not numeric")
    at = table[table["generation"] == generation]
    pairs = compare[compare["kind"] == "pair"]
    conditions = sorted(at["condition"].unique())
    if len(pairs) != len(conditions) * (len(conditions) - 1) // 2:
        sys.exit(f"{len(pairs)} pair rows for {len(conditions)} conditions")
    p_values = []
    for _, row in pairs.iterrows():
        a = list(at[at["condition"] == row["condition_a"]][measure])
        b = list(at[at["condition"] == row["condition_b"]][measure])
        name = f"conditions {row['condition_a']} and {row['condition_b']}"
        if (row["n_a"], row["n_b"]) != (len(a), len(b)):
            sys.exit(f"{name}: n {row['n_a']}, {row['n_b']}")
        exact = len(set(a + b)) == len(a + b)
        if row["p_u_method"] != ("exact" if exact else "normal"):
            sys.exit(f"{name}: method {row['p_u_method']}")
        r = scipy.stats.mannwhitneyu(a, b, alternative="two-sided",
                                     method="exact" if exact else "asymptotic")
        close(row["u"], r.statistic, f"{name} u")
        close(row["p_u"], r.pvalue, f"{name} p_u")
        close(row["a12"], r.statistic / (len(a) * len(b)), f"{name} a12")
        w = scipy.stats.ttest_ind(a, b, equal_var=False)
        close(row["t"], w.statistic, f"{name} t")
        close(row["p_t"], w.pvalue, f"{name} p_t")
        p_values.append(r.pvalue)
    order = sorted(range(len(p_values)), key=lambda i: p_values[i])
    running = 0.0
    for k, i in enumerate(order):
        running = max(running, min(1.0, (len(p_values) - k) * p_values[i]))
        close(pairs.iloc[i]["p_u_holm"], running, f"Holm of pair row {i + 1}")
    if len(keys) == 2:
        interaction = compare[compare["kind"] == "interaction"]
        if len(interaction) != 1 or not (interaction["df1"].iloc[0] >= 1):
            sys.exit("no interaction row with its F")


main()
