#!/usr/bin/env python3
"""How often a type-3 player's front stand from the back get-up's fold stood it, by how fast the body
turned as the stand began.

Reads the "(GetUp)" lines of the type-3 players (shirts 10 and 11) in match logs kept with --logs; a
front round begun with the knees near -18 degrees is the hand-over from the back get-up's fold, and it
stood the robot where the next line says "up after 1 rounds".

    fold-stands.py BEFORE_GLOB[,GLOB...] AFTER_GLOB[,GLOB...]
    e.g. fold-stands.py 'old/game*/match-1' 'new/game*/match-1'
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tip_sweep import rounds_of  # noqa: E402

BANDS = [(0, 420), (420, 500), (500, 600), (600, 2000)]


def rounds(match_dir):
    """(turn rate in deg/s, stood) of every such round in one match's logs."""
    found = []
    for path in glob.glob(match_dir + '/Vorn*-1[01].err'):
        with open(path, errors='replace') as f:
            text = f.read()
        found += [(gyro, stood) for kind, _, knees, _, gyro, stood, number in rounds_of(text)
                  if kind == 'front' and number == 1 and -19 <= knees <= -10]
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for label, patterns in (('before', sys.argv[1]), ('after', sys.argv[2])):
        found = [r for pattern in patterns.split(',') for d in glob.glob(pattern) for r in rounds(d)]
        for low, high in BANDS:
            band = [stood for rate, stood in found if low <= rate < high]
            print('%-6s %4d-%-4d deg/s  %s' % (label, low, high,
                                               '%d of %d stood' % (sum(band), len(band)) if band else '-'))
        print('%-6s all              %d of %d stood' % (label, sum(stood for _, stood in found), len(found)))


if __name__ == '__main__':
    main()
