#!/usr/bin/python3
"""The comparison statistics of a table of samples as SciPy computes them, for
comparison_statistics_test.cpp: one tab-separated line per case, numbers as repr() gives
them, empty where SciPy gives no number.

  mwu NAME A B u p_u method t df p_t a12     (A, B: comma-separated samples)
  holm NAME P ADJUSTED                       (comma-separated, empty entries allowed)
  art NAME OBSERVATIONS LEVELS_A LEVELS_B f df1 df2 p_f   (OBSERVATIONS: a:b:y,...)
"""
import math
import warnings

import numpy
import scipy.stats


def fmt(x):
    return "" if x is None or (isinstance(x, float) and math.isnan(x)) else repr(float(x))


def csv(xs):
    return ",".join(fmt(x) if x is not None else "" for x in xs)


def samples():
    rng = numpy.random.RandomState(20)
    return [
        ("UntiedThreeTwo", [1.5, 2.7, 3.1], [4.2, 5.0]),
        ("UntiedTwoTwo", [1, 2], [3, 4]),
        ("OneEach", [7], [3]),
        ("OneAgainstFive", [7], [1, 3, 5, 8, 9]),
        ("Interleaved", [1, 4, 5, 8], [2, 3, 6, 7, 9]),
        ("Tied", [1, 2, 2, 3, 5], [2, 3, 3, 4, 6, 7]),
        ("Identical", [4, 4, 4], [4, 4]),
        ("EachConstant", [1, 1, 1], [2, 2, 2]),
        ("OneConstant", [5, 5, 5], [1, 2, 6, 9]),
        ("SkewedMaxFood", [322, 120, 905, 88, 1310], [41, 57, 63, 36, 112]),
        ("Untied20", list(rng.normal(10, 3, 20)), list(rng.normal(12, 5, 20))),
        ("Unequal3and17", list(rng.normal(0, 1, 3)), list(rng.normal(0.5, 2, 17))),
        ("Tied20", list(rng.randint(0, 8, 20).astype(float)), list(rng.randint(2, 10, 20).astype(float))),
        ("Untied60and55", list(rng.normal(0, 1, 60)), list(rng.normal(0.4, 1, 55))),
        ("Untied49and49", list(rng.normal(0, 1, 49)), list(rng.normal(0.3, 1, 49))),
    ]


def mann_whitney_line(name, a, b):
    both = a + b
    tied = len(set(both)) < len(both)
    method = "normal" if tied or len(a) >= 50 or len(b) >= 50 else "exact"
    r = scipy.stats.mannwhitneyu(a, b, alternative="two-sided", use_continuity=True,
                                 method="exact" if method == "exact" else "asymptotic")
    # with every value the same the variance of U is 0: SciPy's 1 comes of dividing by it,
    # and the program gives no p
    p = None if math.isnan(r.pvalue) or len(set(both)) == 1 else r.pvalue
    t = df = pt = None
    if len(a) >= 2 and len(b) >= 2 and (numpy.var(a) > 0 or numpy.var(b) > 0):
        w = scipy.stats.ttest_ind(a, b, equal_var=False)
        t, pt = w.statistic, w.pvalue
        va, vb = numpy.var(a, ddof=1) / len(a), numpy.var(b, ddof=1) / len(b)
        df = (va + vb) ** 2 / (va ** 2 / (len(a) - 1) + vb ** 2 / (len(b) - 1))
    # A12 counted directly: the share of pairs the first sample wins, ties half
    a12 = sum(1.0 if x > y else 0.5 if x == y else 0.0 for x in a for y in b) / (len(a) * len(b))
    return ["mwu", name, csv(a), csv(b), fmt(r.statistic), fmt(p), method if p is not None else "",
            fmt(t), fmt(df), fmt(pt), fmt(a12)]


def holm(ps):
    known = [(p, i) for i, p in enumerate(ps) if p is not None]
    m = len(known)
    out = [None] * len(ps)
    running = 0.0
    for k, (p, i) in enumerate(sorted(known, key=lambda x: x[0])):
        running = max(running, min(1.0, (m - k) * p))
        out[i] = running
    return out


def art(observations, la, lb):
    a = numpy.array([o[0] for o in observations])
    b = numpy.array([o[1] for o in observations])
    y = numpy.array([o[2] for o in observations], dtype=float)
    mean_a = numpy.array([y[a == i].mean() for i in range(la)])
    mean_b = numpy.array([y[b == j].mean() for j in range(lb)])
    aligned = y - mean_a[a] - mean_b[b] + y.mean()
    ranks = scipy.stats.rankdata(aligned)

    def rss(x):
        beta = numpy.linalg.lstsq(x, ranks, rcond=None)[0]
        return float(((ranks - x @ beta) ** 2).sum())

    n = len(y)
    additive = numpy.column_stack([numpy.ones(n)] + [(a == i).astype(float) for i in range(1, la)]
                                  + [(b == j).astype(float) for j in range(1, lb)])
    full = numpy.column_stack([((a == i) & (b == j)).astype(float) for i in range(la) for j in range(lb)])
    df1, df2 = (la - 1) * (lb - 1), n - la * lb
    f = (rss(additive) - rss(full)) / df1 / (rss(full) / df2)
    return f, df1, df2, scipy.stats.f.sf(f, df1, df2)


def main():
    warnings.simplefilter("ignore")  # SciPy's precision notes on nearly constant samples
    lines = [mann_whitney_line(*case) for case in samples()]
    for name, ps in [("Four", [0.01, 0.04, 0.03, 0.005]),
                     ("WithEmpty", [0.2, None, 0.01, 0.5, None]),
                     ("Ties", [0.02, 0.02, 0.5]),
                     ("CappedAtOne", [0.6, 0.7, 0.9]),
                     ("One", [0.03])]:
        lines.append(["holm", name, csv(ps), csv(holm(ps))])
    rng = numpy.random.RandomState(7)
    designs = [
        ("Balanced2x2", 2, 2, [(i, j, v) for i in range(2) for j in range(2)
                               for v in rng.normal(i * 2 + j * 3 * i, 1, 3)]),
        ("Balanced2x3Ties", 2, 3, [(i, j, float(v)) for i in range(2) for j in range(3)
                                   for v in rng.randint(0, 4, 4)]),
        ("Unbalanced3x2", 3, 2, [(i, j, v) for i in range(3) for j in range(2)
                                 for v in rng.normal(i + (j if i == 2 else 0), 1, 2 + (i + j) % 3)]),
        ("Skewed2x2", 2, 2, [(0, 0, 322.0), (0, 0, 120.0), (0, 0, 905.0), (0, 1, 41.0), (0, 1, 57.0),
                             (0, 1, 63.0), (1, 0, 88.0), (1, 0, 1310.0), (1, 0, 200.0), (1, 1, 36.0),
                             (1, 1, 112.0), (1, 1, 44.0)]),
    ]
    for name, la, lb, obs in designs:
        f, df1, df2, p = art(obs, la, lb)
        lines.append(["art", name, ",".join(f"{i}:{j}:{v!r}" for i, j, v in obs), str(la), str(lb),
                      fmt(f), str(df1), str(df2), fmt(p)])
    for line in lines:
        print("\t".join(line))


main()
