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
import re
import sys

ROUND = re.compile(r'front round 1, .*knees -1[0-9] deg.*gyro (\d+) deg/s')
BANDS = [(0, 420), (420, 500), (500, 600), (600, 2000)]


def rounds(match_dir):
    """(turn rate in deg/s, stood) of every such round in one match's logs."""
    found = []
    for path in glob.glob(match_dir + '/Vorn*-1[01].err'):
        with open(path, errors='replace') as f:
            lines = [line for line in f if line.startswith('(GetUp)')]
        for i, line in enumerate(lines):
            m = ROUND.search(line)
            if m:
                following = lines[i + 1] if i + 1 < len(lines) else ''
                found.append((int(m.group(1)), 'up after 1 rounds' in following))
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
