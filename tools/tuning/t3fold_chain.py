#!/usr/bin/env python3
"""The back get-up's fold and what followed it, in vorntrial logs (--logs) of the measured player: per
back round whether the fold handed over to a front round ("over"), or another round followed ("again";
"after the fold" where the chest had come down past forward axis -0.5: the games' b1:from-back), or
the robot stood from it; per front round from the fold
whether it stood ("up") or another round followed ("failed"), with the seconds to that round.

  tools/tuning/t3fold_chain.py LOGDIR ...   # folders holding the runs' folders (getup-back-1, ...)
"""
import collections
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tip_sweep import ROUND, UP  # noqa: E402

LOWEST = re.compile(r"last round's lowest forward axis (\S+) at (\S+) s")


def events_of(path):
    events = []
    for line in open(path, errors='replace'):
        m = ROUND.search(line)
        low = LOWEST.search(line)
        low = (float(low.group(1)), float(low.group(2))) if low and low.group(1) != 'nan' else None
        if m:
            events.append(('round', float(m.group(1)), m.group(2), m.group(4), int(m.group(5)), low))
        elif UP.search(line):
            events.append(('up', float(UP.search(line).group(1)), low))
    return events


def main():
    for top in sys.argv[1:]:
        counts = collections.Counter()
        notes = []
        for run in sorted(glob.glob(os.path.join(top, '*-[0-9]*')), key=lambda p: int(p.rsplit('-', 1)[1])):
            errs = sorted(glob.glob(os.path.join(run, '*-1.err')))
            if not errs:
                continue
            rounds = [e for e in events_of(errs[0]) if e[0] == 'round']
            for a, b in zip(rounds, rounds[1:] + [None]):
                if a[2] == 'back':
                    if b is None:
                        counts['back: stood'] += 1
                    elif b[2] == 'front':
                        counts['back: over'] += 1
                    else:
                        # Came over the hips (the chest well down) and still no front round: sat back.
                        folded = b[5] is not None and b[5][0] < -0.5
                        counts['back: %s again%s' % (b[2], ' after the fold' if folded else '')] += 1
                        notes.append('%s back k%d -> %s %s k%d after %.2f s, lowest forward %s' %
                                     (os.path.basename(run), a[4], b[2], b[3], b[4], b[1] - a[1], b[5]))
                elif a[2] == 'front' and a[3] == 'from-back':
                    if b is None:
                        counts['fold front: up'] += 1
                    else:
                        counts['fold front: failed'] += 1
                        notes.append('%s front from-back k%d -> %s %s k%d after %.2f s' %
                                     (os.path.basename(run), a[4], b[2], b[3], b[4], b[1] - a[1]))
        print('== %s: %s' % (top, ', '.join('%s %d' % kv for kv in sorted(counts.items()))))
        for line in notes:
            print('  ' + line)


if __name__ == '__main__':
    main()
