#!/usr/bin/env python3
"""Checks a lineage file against the scores of each evaluated generation (the --scores
file of `ravlox-cli run`): every child's parents are the animats the breeding ranks give,
with their scores; no animat ranked 201..240 is a parent.

usage: lineage_check.py LINEAGE.tsv SCORES.tsv standard|elitist"""
import sys

lineage_path, scores_path, scheme = sys.argv[1:4]
scores = {}
with open(scores_path) as f:
    next(f)
    for line in f:
        g, n, food, bumps = (int(x) for x in line.split())
        scores.setdefault(g, {})[n] = (food, bumps)
with open(lineage_path, newline="") as f:
    lines = f.read().split("\r\n")
assert lines[-1] == "", "the lineage file does not end in CR LF"
assert lines[0] == "generation\tchild\tscheme\tparent1\tparent2\tparent1_food\tparent1_bumps\tparent2_food\tparent2_bumps"
rows = [line.split("\t") for line in lines[1:-1]]
partner_range = {1: 80, 2: 80, 3: 120, 4: 200}


def fail(row, message):
    sys.exit(f"lineage row {row}: {message}")


generations = sorted({int(r[0]) for r in rows})
assert generations == list(range(1, len(generations) + 1)), f"generations {generations}"
for row in rows:
    g, child = int(row[0]), int(row[1])
    kind, parents = row[2], row[3:5]
    score = scores[g - 1]
    ranks = sorted(score, key=lambda n: (-score[n][0], n))  # ranks[0] is rank 1
    rank_of = {n: k + 1 for k, n in enumerate(ranks)}
    p1 = int(parents[0])
    if rank_of[p1] > 200:
        fail(row, "parent 1 ranked above 200")
    if [int(x) for x in row[5:7]] != list(score[p1]):
        fail(row, "parent 1's scores")
    c = child
    if scheme == "elitist":
        if c <= 4:
            if p1 != ranks[(c - 1) // 2] or kind != ("copy" if c % 2 else "copy+mutation") \
                    or row[4] != "" or row[7:9] != ["", ""]:
                fail(row, "not the elitist copy")
            continue
        c -= 4
    k, slot = (c - 1) // 4 + 1, (c - 1) % 4 + 1
    if p1 != ranks[k - 1]:
        fail(row, f"parent 1 is not rank {k}")
    if kind != ("cross" if slot <= 2 else "cross+mutation"):
        fail(row, "scheme")
    p2 = int(parents[1])
    if rank_of[p2] > partner_range[slot] or rank_of[p2] == k:
        fail(row, f"partner of rank {rank_of[p2]} in slot {slot}")
    if [int(x) for x in row[7:9]] != list(score[p2]):
        fail(row, "parent 2's scores")
