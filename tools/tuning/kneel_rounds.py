#!/usr/bin/env python3
"""The front rounds that played the motion from the knees, in runs kept with vorntrial --logs (or a
match's players' logs), and what followed each: the next (GetUp) line of that player.

    tools/tuning/kneel_rounds.py LOGDIR... [--knees -30] [--upright 0.40]

A front round plays it where it begins as a fall or a try again with the knees folded past --knees
(the body's <foldedknees>); a try again right after a fall with straight knees gets the motion after
a fall instead, which these lines do not tell apart, so a try again counts here too. With --upright (the
body's <uprightfall>) a fall whose round begins with the up axis higher than that counts too, whatever
the knees. Per round: the
run, when, the knees, then "up" with the seconds it took, or the round that followed (a back round
right after it: the body went over its head). Last, how many stood at once.
"""
import argparse
import glob
import os
import re

LINE = re.compile(r"game ([\d.]+) s (?:(front|back|side) round (\d+)|up after (\d+) rounds in ([\d.]+) s)"
                  r"(?:.*?front start (\S+), knees (-?\d+) deg.*? forward -?[\d.]+ up (-?[\d.]+))?")


def rounds(path, bound, upright=float('nan')):
    """[(time, knees, what followed)] of the rounds of one player's log."""
    events = []
    with open(path, errors='replace') as log:
        for line in log:
            if '(GetUp)' in line:
                found = LINE.search(line)
                if found:
                    events.append(found.groups())
    out = []
    for i, (time, posture, _, _, _, start, knees, up) in enumerate(events):
        if posture == 'front' and knees and ((start in ('fall', 'again') and int(knees) < bound) or
                                             (start == 'fall' and float(up) > upright)):
            nxt = events[i + 1] if i + 1 < len(events) else None
            if nxt is None:
                followed = 'nothing'
            elif nxt[3]:
                followed = 'up in %.2f s' % (float(nxt[0]) - float(time))
            else:
                followed = '%s round %.2f s later, knees %s' % (nxt[1], float(nxt[0]) - float(time), nxt[6])
            out.append((float(time), int(knees), float(up), followed))
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('dirs', nargs='+')
    parser.add_argument('--knees', type=int, default=-30)
    parser.add_argument('--upright', type=float, default=float('nan'))
    args = parser.parse_args()
    total = up = 0
    for folder in args.dirs:
        for path in sorted(glob.glob(os.path.join(folder, '**', '*.err'), recursive=True)):
            for time, knees, upward, followed in rounds(path, args.knees, args.upright):
                total += 1
                up += followed.startswith('up')
                print('%s  %.2f s, knees %d, up axis %.2f: %s' % (os.path.relpath(path, folder), time, knees, upward,
                                                                  followed))
    print('%d rounds from the knees, %d up at once' % (total, up))


if __name__ == '__main__':
    main()
