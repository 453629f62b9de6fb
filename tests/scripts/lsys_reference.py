#!/usr/bin/env python3
"""An independent L-system development, for checking ravlox-cli brain.

  lsys_reference.py make FILE SEED   writes an Lsys population file of five sections
  lsys_reference.py brain FILE N     prints animat N's brain in the brain command's text form
"""
import random
import struct
import sys

FIRSTS = "AEIMQUa"


def make(path, seed):
    rng = random.Random(seed)
    out = ["[Main]", "PopulationName=check", "PopulationGeneration=0",
           "GeneticAlphabetType=Lsys", ""]
    for n in range(1, 6):
        out.append("[Herbivore %d]" % n)
        for _ in range(2):
            for line in range(7):
                size = 4 if line == 0 else 16
                span = 16 if line == 6 else 4
                symbols = ""
                for _ in range(size):
                    if rng.random() < 0.95:
                        symbols += chr(ord(FIRSTS[line]) + rng.randrange(span))
                    else:
                        symbols += rng.choice("ZAEap")
                out.append(symbols)
        out.append("".join("%d " % rng.choice([100, 0, -10, -3, 1, 7, 10]) for _ in range(64)))
    with open(path, "wb") as f:
        f.write(("\r\n".join(out) + "\r\n").encode())


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def line(self):
        if self.pos >= len(self.data):
            return None
        end = self.data.find(b"\n", self.pos)
        end = len(self.data) if end < 0 else end
        text = self.data[self.pos:end].rstrip(b"\r")
        self.pos = end + 1
        return text

    def char(self):
        if self.pos >= len(self.data):
            return "\x1a"
        self.pos += 1
        return chr(self.data[self.pos - 1])

    def number(self):
        while self.pos < len(self.data) and self.data[self.pos] <= 32:
            self.pos += 1
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] > 32:
            self.pos += 1
        return int(self.data[start:self.pos]) if self.pos > start else 0

    def skip_line(self):
        self.line()


def expand(lines, table):
    current = lines[0]
    reads = 4
    for step in range(6):
        first = ord(FIRSTS[step])
        rule = lines[step + 1]
        nxt = []
        for i in range(reads):
            c = ord(current[i]) if i < len(current) else 0x1a
            if first <= c < first + 4:
                nxt.append(rule[4 * (c - first):4 * (c - first) + 4])
        current = "".join(nxt)
        reads *= 4
    values = []
    for c in current[:16384]:
        if "a" <= c <= "p":
            values.extend(table[ord(c) - ord("a")])
    return values


def develop(reader):
    grammars = []
    for _ in range(2):
        lines = []
        for line in range(7):
            lines.append("".join(reader.char() for _ in range(4 if line == 0 else 16)))
            reader.skip_line()
        grammars.append(lines)
    value_table = [reader.number() for _ in range(64)]
    reader.skip_line()
    bits = [[(t >> (3 - b)) & 1 for b in range(4)] for t in range(16)]
    flags = expand(grammars[0], bits)
    values = expand(grammars[1], [value_table[4 * t:4 * t + 4] for t in range(16)])
    links = {k: [] for k in range(1, 258)}
    roles = {k: "h" for k in range(1, 258)}
    for k in range(65536):
        if (flags[k] if k < len(flags) else 0) == 1:
            links[k // 256 + 1].append((k % 256 + 1, values[k] if k < len(values) else 0))
    for k in range(1, 27):
        roles[k] = "i"
    for k in range(251, 257):
        roles[k] = "o"
    for k in range(1, 257):
        if roles[k] != "i":
            links[k].append((257, 0))
    return roles, links


def weight(value):
    if value == 0 or value == 100:
        w = 0.05
    else:
        w = value / 10
    return struct.unpack("f", struct.pack("f", w))[0]


def kind(value):
    return "j" if value == 0 else "a" if value == 100 else "h"


def brain(path, animat):
    with open(path, "rb") as f:
        reader = Reader(f.read())
    for n in range(1, animat + 1):
        header = ("[Herbivore %d]" % n).encode()
        while True:
            line = reader.line()
            if line is None or header in line:
                break
        roles, links = develop(reader)
    out = []
    for k in range(1, 258):
        out.append("neuron %d %s %d" % (k, roles[k], len(links[k])))
        for source, value in links[k]:
            out.append("  %d %s %.6f" % (source, kind(value), weight(value)))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]))
    else:
        brain(sys.argv[2], int(sys.argv[3]))
