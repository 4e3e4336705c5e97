#!/usr/bin/env python3
"""How each run's first back round from the fall ended, per set: the next round a front round from the
fold turning slower than 250 deg/s ("slow", the robot ahead stopped it) or faster ("fast"), a new back
round (the fold sat back: "satback"), or anything else. Reads the measured player's "(GetUp)" lines.

  tools/tuning/first_folds27.py /tmp/a27/s2      # one line per candidate folder below it
"""
import glob
import os
import re
import sys

ROUND = re.compile(r'game ([0-9.]+) s (back|front|side) round \d+.*?front start ([a-z-]+), knees (-?\d+) deg.*?'
                   r'gyro (\d+)')


def main():
    for folder in sys.argv[1:]:
        for candidate in sorted(os.listdir(folder)):
            tally = {'slow': 0, 'fast': 0, 'satback': 0, 'other': 0}
            for path in glob.glob(os.path.join(folder, candidate, '*', 'Vornmantle-1.err')):
                rounds = [ROUND.search(line).groups() for line in open(path, errors='replace') if ROUND.search(line)]
                if len(rounds) < 2:
                    tally['other'] += 1
                    continue
                posture, start, gyro = rounds[1][1], rounds[1][2], int(rounds[1][4])
                if posture == 'front' and start == 'from-back':
                    tally['slow' if gyro < 250 else 'fast'] += 1
                elif posture == 'back':
                    tally['satback'] += 1
                else:
                    tally['other'] += 1
            print(folder, candidate, tally)


if __name__ == '__main__':
    main()
