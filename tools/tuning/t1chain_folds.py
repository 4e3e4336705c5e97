#!/usr/bin/env python3
"""Tallies the front rounds that start from the back get-up's fold (front start from-back or again,
knees straighter than -40) in the "(GetUp)" lines of players' error output: how the fold came over
(gyro, up axis, knees), when the posture first read up, and what came next: stood (no round for 2 s),
fell back (a back round next) or forward (a front round next).

  tools/tuning/t1chain_folds.py /tmp/logs/set1 /work/s24/k/game*/match-1 [--err 'VornRight-[567].err']

Every *.err file below the folders given (the measured robot's, Vornmantle-1.err, in a trial's logs).
"""
import argparse
import glob
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from tip_sweep import ROUND, UP  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('folders', nargs='+')
    parser.add_argument('--err', default='Vornmantle-1.err', help='file name pattern of the error output read')
    parser.add_argument('--slow', type=float, default=250, help='deg/s: a fold turning slower than this is slow')
    args = parser.parse_args()
    tally = {}
    for folder in args.folders:
        for path in sorted(glob.glob(os.path.join(folder, '**', args.err), recursive=True)):
            events = []
            for line in open(path, errors='replace'):
                found = ROUND.search(line)
                if found:
                    events.append(('round', float(found.group(1)), found.group(2, 4, 5, 7, 8, 9)))
                elif UP.search(line):
                    events.append(('up', float(UP.search(line).group(1)), None))
            for i, (kind, at, fields) in enumerate(events):
                if kind != 'round':
                    continue
                posture, start, knees, _, up, gyro = fields
                if posture != 'front' or start not in ('from-back', 'again') or int(knees) < -40:
                    continue
                nxt = next((e for e in events[i + 1:] if e[0] == 'round'), None)
                first_up = next((e[1] - at for e in events[i + 1:] if e[0] == 'up' and (nxt is None or e[1] < nxt[1])),
                                None)
                if nxt is None or nxt[1] - at > 4.5:
                    outcome = 'stood' if first_up is not None else 'open'
                else:
                    outcome = 'fell back' if nxt[2][0] == 'back' else 'fell forward' if nxt[2][0] == 'front' else 'side'
                speed = 'slow' if int(gyro) < args.slow else 'fast'
                key = (start, speed, outcome)
                tally.setdefault(key, []).append((float(up), int(gyro), int(knees), first_up, path))
    for key in sorted(tally):
        rows = tally[key]
        ups = sorted(r[0] for r in rows)
        firsts = sorted(r[3] for r in rows if r[3] is not None)
        print('%-10s %-5s %-13s %3d  up axis %.2f..%.2f  first up reading %s s' % (
            key[0], key[1], key[2], len(rows), ups[0], ups[-1],
            '%.2f..%.2f' % (firsts[0], firsts[-1]) if firsts else '-'))


if __name__ == '__main__':
    main()
