#!/usr/bin/env python3
"""Lists get-up rounds that lasted longer than a bound: from a round's "(GetUp)" line to the next
round's or to standing, in the players' error streams (game logs or vorntrial --logs folders). A
front round longer than its motion means the motion played again without a new choice.

  tools/tuning/long_rounds.py [--over S] [--measured] DIR...

--measured: only the measured player of a pair trial (Vornmantle-1.err... the first shirt's stream).
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tip_sweep import ROUND, UP  # noqa: E402


def rounds(path):
    events = []
    with open(path, errors='replace') as f:
        for line in f:
            m = ROUND.match(line)
            if m:
                events.append(('round', float(m[1]), m[2], m[3], m[4], int(m[5]), m[8]))
                continue
            m = UP.match(line)
            if m:
                events.append(('up', float(m[1])))
    for i, e in enumerate(events):
        if e[0] == 'round':
            nxt = events[i + 1] if i + 1 < len(events) else None
            yield e, (nxt[1] - e[1] if nxt else None), (nxt[0] if nxt else 'end')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--over', type=float, default=3.5)
    ap.add_argument('--measured', action='store_true')
    ap.add_argument('dirs', nargs='+')
    a = ap.parse_args()
    total = long = 0
    for d in a.dirs:
        pattern = '**/Vorn*-1.err' if a.measured else '**/Vorn*.err'
        for path in sorted(glob.glob(os.path.join(d, pattern), recursive=True)):
            for e, lasted, then in rounds(path):
                total += 1
                if lasted is not None and lasted > a.over:
                    long += 1
                    print('%6.2f s %-5s round %s start %-9s knees %4d up %5s -> %-5s %s' %
                          (lasted, e[2], e[3], e[4], e[5], e[6], then, os.path.relpath(path, d)))
    print('%d of %d rounds longer than %.1f s' % (long, total, a.over))


if __name__ == '__main__':
    main()
