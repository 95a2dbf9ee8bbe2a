#!/usr/bin/env python3
"""Writes a dictionary's compact form for the web edition: the words of
dictionary.json (lists veri03 ... veri15 of words of that many letters) as
one minimal acyclic automaton over their UTF-8 bytes, which the game
searches in place (core/SozlukOzeti.h) instead of reading the JSON into
half a million strings.

Layout (little-endian): the 8 bytes "LRDAWG1\\0", the word count (u32, as the
JSON counts them), the edge count (u32), then the edges, 4 bytes each:
bits 0-7 the byte, bit 8 set when a word ends after it, bit 9 set on the
last edge of its node, bits 10-31 the index of the first edge of the node it
leads to (0: a node without edges). Edge 0 is unused; the first node's edges
start at 1. A node's edges are in byte order.

A word listed under another length than its letter count could never be
found by the game, so it is left out (and said so).
Usage: make_dawg.py dictionary.json OUT"""
import json
import struct
import sys

MAGIC = b"LRDAWG1\0"


class Node:
    __slots__ = ("final", "edges", "key", "index")

    def __init__(self):
        self.final = False
        self.edges = []  # [(byte, Node)] in byte order
        self.key = None
        self.index = 0


def build(words):
    """The minimal automaton of `words` (sorted, distinct byte strings),
    made one word at a time, merging each finished branch into an equal one
    already made."""
    root = Node()
    register = {}
    path = []  # [(parent, byte, child)] along the last word
    previous = b""

    def merge(down_to):
        while len(path) > down_to:
            parent, byte, child = path.pop()
            key = (child.final, tuple((b, id(n)) for b, n in child.edges))
            same = register.get(key)
            if same is not None:
                parent.edges[-1] = (byte, same)
            else:
                register[key] = child

    for w in words:
        common = 0
        while common < min(len(w), len(previous)) and w[common] == previous[common]:
            common += 1
        merge(common)
        node = path[-1][2] if path else root
        for b in w[common:]:
            child = Node()
            node.edges.append((b, child))
            path.append((node, b, child))
            node = child
        node.final = True
        previous = w
    merge(0)
    return root


def serialise(root, count):
    # Each node with edges gets a block of edges; blocks in the order first met.
    order, seen = [], set()
    stack = [root]
    while stack:
        n = stack.pop()
        if id(n) in seen or not n.edges:
            continue
        seen.add(id(n))
        order.append(n)
        for _, c in reversed(n.edges):
            stack.append(c)
    at = 1
    for n in order:
        n.index = at
        at += len(n.edges)
    if at >= 1 << 22:
        sys.exit(f"make_dawg.py: {at} edges do not fit the 22-bit edge numbers")
    out = bytearray(MAGIC + struct.pack("<II", count, at) + b"\0\0\0\0")
    for n in order:
        for i, (b, c) in enumerate(n.edges):
            v = b | (c.final << 8) | ((i == len(n.edges) - 1) << 9) | ((c.index if c.edges else 0) << 10)
            out += struct.pack("<I", v)
    return bytes(out)


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        lists = json.load(f)
    count, words, dropped = 0, set(), 0
    for key, items in lists.items():
        if not key.startswith("veri"):
            continue
        length = int(key[4:])
        count += len(items)
        for w in items:
            if len(w) == length:
                words.add(w.encode("utf-8"))
            else:
                dropped += 1
    if dropped:
        print(f"make_dawg.py: {src}: {dropped} words listed under another length left out", file=sys.stderr)
    data = serialise(build(sorted(words)), count)
    with open(dst, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
