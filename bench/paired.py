#!/usr/bin/env python3
"""Figures of interleaved rounds, with their spread: peers.sh's summary of its first-frame rounds.

Usage: paired.py ROUNDS_FILE FIGURE PROGRAM PEER...
ROUNDS_FILE holds lines "round program figure value". For FIGURE, prints one line for each PEER:
the rounds used, the median of PROGRAM's values and of the peer's, each with its spread, and the
ratio of the two paired by round (PROGRAM's value over the peer's in the same round, so that a round on a busier
machine moves both alike), its median and spread. The spread is the middle half of the rounds
(from the first to the third quartile). A ratio whose spread holds 1 is "even": the rounds do not
tell the two apart; otherwise "less" or "more" says which way every round in the middle half goes.
"""
import statistics
import sys


def quartiles(values):
    values = sorted(values)
    if len(values) < 2:
        return values[0], values[0], values[0]
    q1, q2, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return q1, q2, q3


def verdict(low, high):
    if low <= 1 <= high:
        return "even"
    return "less" if high < 1 else "more"


def number(value):
    return "%.4g" % value


def compare(path, figure, program, peer):
    """The quartiles of PROGRAM's values, of the peer's, and of their ratios paired by round; None
    when no round has both."""
    values = {}
    for line in open(path):
        round_, name, what, value = line.split()
        if what == figure:
            values.setdefault(name, {})[round_] = float(value)
    mine, theirs = values.get(program, {}), values.get(peer, {})
    # A round whose baseline took longer than a program (a busy moment) tells nothing of the two.
    rounds = sorted(r for r in set(mine) & set(theirs) if theirs[r] > 0 and mine[r] > 0)
    if not rounds:
        return None
    return (quartiles([mine[r] for r in rounds]), quartiles([theirs[r] for r in rounds]),
            quartiles([mine[r] / theirs[r] for r in rounds]), len(rounds))


def main():
    path, figure, program = sys.argv[1:4]
    for peer in sys.argv[4:]:
        found = compare(path, figure, program, peer)
        if not found:
            print("%-11s %-9s no rounds" % (figure, peer))
            continue
        a, b, r, count = found
        print("%-11s %-9s %2d  %8s [%s-%s]  %8s [%s-%s]  %.2f [%.2f-%.2f] %s" % (
            figure, peer, count, number(a[1]), number(a[0]), number(a[2]), number(b[1]), number(b[0]), number(b[2]),
            r[1], r[0], r[2], verdict(r[0], r[2])))


if __name__ == "__main__":
    main()
