#!/usr/bin/env python3
"""The comparison a user would write instead of `vardelk -c A B`.

Reads two ALT netlists the way the tool does (a PARTS and a NETS section of
statements "name = items ;" that may share a line or run over several lines,
"%" starting a comment, letters upper-cased, items split at spaces, commas and
semicolons, a pin split at its first "/" or else its first "-", nets of fewer
than two pins dropped), puts each net's sorted pins in a collections.Counter
and compares the two counters. Prints whether they are equal and how many
nets of each file have no partner; no report of the nets themselves.

    bench/peer_compare.py board.alt board-shuffled.alt
"""

import collections
import re
import sys

ITEM_SEPARATORS = re.compile(rb"[ ,;]+")


def split_pin(token):
    device, slash, name = token.partition(b"/")
    if slash:
        return (device, name)
    device, dash, name = token.partition(b"-")
    return (device, name) if dash else (b"", b"")


def text_lines(path):
    with open(path, "rb") as f:
        data = f.read()
    end = data.find(b"\x1a")
    if end >= 0:
        data = data[:end]
    return data.replace(b"\r", b"").split(b"\n")


def read_nets(path):
    """The Counter of the nets of one file, each a tuple of its sorted pins."""
    nets = collections.Counter()
    section = None  # None before the keywords, then b"PARTS" or b"NETS"
    in_statement = False
    items = []
    for line in text_lines(path):
        line = line.split(b"%", 1)[0].upper()
        keyword = line.replace(b" ", b"")
        if section != b"NETS" and keyword in (b"PARTS", b"NETS"):
            if keyword == b"NETS" or section is None:
                section = keyword
                in_statement = False
                continue
        if section is None:
            continue
        rest = line
        while True:
            if not in_statement:
                if b"=" not in rest:
                    break
                rest = rest.split(b"=", 1)[1]
                in_statement = True
            if b";" not in rest:
                items.append(rest)
                break
            body, rest = rest.split(b";", 1)
            items.append(body)
            if section == b"NETS":
                tokens = [t for t in ITEM_SEPARATORS.split(b" ".join(items)) if t]
                if len(tokens) >= 2:
                    nets[tuple(sorted(split_pin(t) for t in tokens))] += 1
            items = []
            in_statement = False
    return nets


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: peer_compare.py FILE1.ALT FILE2.ALT")
    first = read_nets(sys.argv[1])
    second = read_nets(sys.argv[2])
    if first == second:
        print(" netlist equal", sum(first.values()), "nets!")
    else:
        print((first - second).total(), "nets of file 1 and", (second - first).total(),
              "nets of file 2 without partner")


if __name__ == "__main__":
    main()
