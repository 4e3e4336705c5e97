#!/usr/bin/env python3
"""Lists every front round of types with shirts 10 and 11 (type 3) that started head down (the up axis
pointing down) in game logs, with how it ended and which other robots lay down within a metre then.

  tools/tuning/headdown_rounds.py /work/final19/fin/game3 ...   # folders holding match-1

A robot down counts from its fall (falls.txt) until it was up again; the distance is between the two
falls' places. Rounds after a fall of this robot that falls.txt does not place are left out of the
tally of neighbours (no place)."""
import glob
import math
import os
import re
import sys

ROUND = re.compile(r"\(GetUp\) [\d.]+ s game ([\d.]+) s (front|back|side) round (\d+),.*front start (\S+), "
                   r"knees (-?\d+) deg, axes up: right (-?[\d.]+) forward (-?[\d.]+) up (-?[\d.]+), gyro (\d+)")
UP = re.compile(r"\(GetUp\) [\d.]+ s game ([\d.]+) s up after")
FALL = re.compile(r"^\s*([\d.]+) s\s+(Left|Right)\s+(\d+)\s+type (\d)\s+at \(\s*(-?[\d.]+),\s*(-?[\d.]+)\).*?"
                  r"(?:up after|moved after) ([\d.]+) s")


def falls(folder):
    """(time, side, shirt, x, y, until) of every fall in falls.txt."""
    out = []
    path = os.path.join(folder, 'falls.txt')
    if os.path.exists(path):
        for line in open(path):
            m = FALL.search(line)
            if m:
                t = float(m.group(1))
                out.append((t, m.group(2), int(m.group(3)), float(m.group(5)), float(m.group(6)),
                            t + float(m.group(7))))
    return out


def main():
    tally = {}
    for game in sys.argv[1:]:
        folder = os.path.join(game, 'match-1')
        down = falls(folder)
        for path in sorted(glob.glob(os.path.join(folder, 'Vorn*-1[01].err'))):
            side = 'Left' if 'Left' in os.path.basename(path) else 'Right'
            shirt = int(re.search(r'-(\d+)\.err', path).group(1))
            rounds = []
            for line in open(path):
                m, u = ROUND.search(line), UP.search(line)
                if m:
                    rounds.append([float(m.group(1)), m.group(2), m.group(4), int(m.group(5)), float(m.group(8)),
                                   int(m.group(9)), 'fail'])
                elif u and rounds:
                    rounds[-1][6] = 'up'
            for t, kind, start, knees, up, gyro, end in rounds:
                if kind != 'front' or up >= 0:
                    continue
                own = [f for f in down if f[1] == side and f[2] == shirt and f[0] - 1 <= t <= f[5]]
                near = None
                if own:
                    x, y = own[-1][3], own[-1][4]
                    near = min([math.hypot(f[3] - x, f[4] - y) for f in down
                                if (f[1], f[2]) != (side, shirt) and f[0] - 1 <= t <= f[5]] or [99.0])
                print('%s %s %6.2f s %-5s knees %4d up %5.2f gyro %3d: %-4s %s' %
                      (os.path.basename(game), os.path.basename(path), t, start, knees, up, gyro, end,
                       'no place' if near is None else ('another down %.2f m away' % near if near < 99
                                                        else 'nobody else down')))
                key = (end, 'no place' if near is None else ('within 1 m' if near <= 1.0 else 'alone'))
                tally[key] = tally.get(key, 0) + 1
    for key in sorted(tally):
        print('%s, %s: %d' % (key[0], key[1], tally[key]))


if __name__ == '__main__':
    main()
