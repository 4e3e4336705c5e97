#!/usr/bin/env python3
"""Front rounds that failed in vorntrial logs (--logs) of the measured player: each round followed by
another without being up, with its start, the seconds to the next round and that round's start.

  tools/tuning/early_rounds.py LOGDIR ...   # folders holding the runs' folders (getup-back-1, ...)
"""
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tip_sweep import ROUND, UP  # noqa: E402

def main():
    for top in sys.argv[1:]:
        failed = []
        for run in sorted(glob.glob(os.path.join(top, '*-[0-9]*')), key=lambda p: int(p.rsplit('-', 1)[1])):
            errs = sorted(glob.glob(os.path.join(run, '*-1.err')))
            if not errs:
                continue
            events = []
            for line in open(errs[0], errors='replace'):
                m = ROUND.search(line)
                if m:
                    events.append(('round', float(m.group(1)), m.group(2), m.group(4), int(m.group(5)),
                                   float(m.group(8)), int(m.group(9))))
                elif UP.search(line):
                    events.append(('up', float(UP.search(line).group(1))))
            for a, b in zip(events, events[1:]):
                if a[0] == 'round' and a[2] == 'front' and b[0] == 'round':
                    failed.append('%s %s k%d u%.2f @%.2f -> %.2f s: %s %s k%d u%.2f g%d' %
                                  (os.path.basename(run), a[3], a[4], a[5], a[1], b[1] - a[1], b[2], b[3], b[4],
                                   b[5], b[6]))
        print('== %s: %d failed front rounds' % (top, len(failed)))
        for line in failed:
            print('  ' + line)


if __name__ == '__main__':
    main()
