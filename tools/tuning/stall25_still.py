#!/usr/bin/env python3
"""Longest stretches a ball lay still in a match's play.txt (vorntrial --logs), with the robots
near it: a stall by the ball shows as one long stretch. Usage: stall25_still.py DIR/match-1 ..."""
import re
import sys

AT = re.compile(r'^\s*([\d.]+) s  ball at \(\s*([-\d.]+),\s*([-\d.]+)\); near it:(.*)$')
GOALS = re.compile(r'game\s+[\d.]+ s\s+\S+\s+(\d+):(\d+)')


def stretches(path):
    runs, start, last, pos, near, score = [], None, None, None, '', '0:0'
    for line in open(path):
        g = GOALS.search(line)
        if g:
            score = f'{g.group(1)}:{g.group(2)}'
        m = AT.match(line)
        if not m:
            continue
        t, p = float(m.group(1)), (float(m.group(2)), float(m.group(3)))
        if pos is not None and abs(p[0] - pos[0]) < 0.05 and abs(p[1] - pos[1]) < 0.05:
            last, near = t, m.group(4).strip()
            continue
        if pos is not None:
            runs.append((last - start, start, pos, near))
        start, last, pos, near = t, t, p, m.group(4).strip()
    if pos is not None:
        runs.append((last - start, start, pos, near))
    return sorted(runs, reverse=True), score


for d in sys.argv[1:]:
    runs, score = stretches(d.rstrip('/') + '/play.txt')
    print(f'{d}: score {score}')
    for length, start, pos, near in runs[:2]:
        print(f'  still {length:6.1f} s from {start:6.1f} s at ({pos[0]:.2f}, {pos[1]:.2f}): {near}')
