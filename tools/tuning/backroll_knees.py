#!/usr/bin/env python3
"""Plays get-up rigs with two setups in the same minutes (as roll_headdown.py: each a player program, and
optionally another copy of conf/getup.xml and of the body's conf/motions-type<N>.xml) and tallies, besides
the times, the back rounds that began after the roll (start from-roll; --start: another, or any) by the
knees as they began: straighter than --bent or not, and how each ended (up in that round, or another
round after it).

Run from the repository root after building vorntrial and vornagent (build-lto/):

  git show main:conf/motions-type3.xml > /tmp/main-motions-type3.xml
  tools/tuning/backroll_knees.py --setup main=build-lto/agent/vornagent,,/tmp/main-motions-type3.xml \\
      --setup new=build-lto/agent/vornagent --types 3 --rigs getup-side-folded,getup-side-left-folded \\
      --runs 10 --sets 2 --cores 4,5

A setup: LABEL=PLAYER[,GETUP[,MOTIONS]] (an empty GETUP: this tree's). Two vorntrial processes at once,
pinned to --cores. Per set, rig, type and setup: runs up / runs, time min / median / max, first tries (up
within --first seconds); then the from-roll back rounds: straight (knees above --bent) stood / all
[knees:seconds up, - where another round followed], bent likewise. At the end the sets' totals per rig,
type and setup. What was measured: getup-results.md.
"""
import argparse
import collections
import concurrent.futures
import glob
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from paired_trial import summary  # noqa: E402
from tip_sweep import rounds_with_times  # noqa: E402

VORNTRIAL = os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial')


def back_rounds(logs, start='from-roll'):
    """(knees, seconds up or None) of the back rounds with that start (any: all) in the players' output
    under `logs`."""
    return [(r[2], r[5]) for path in sorted(glob.glob(os.path.join(logs, '*', '*.err')))
            for r in rounds_with_times(open(path, errors='replace').read())
            if r[0] == 'back' and start in ('any', r[1])]


def tally(rounds, bent, start='from-roll'):
    parts = []
    for name, group in (('straight', [r for r in rounds if not r[0] < bent]),
                        ('bent', [r for r in rounds if r[0] < bent])):
        shown = ' '.join('k%d:%s' % (k, '%.2f' % t if t is not None else '-')
                         for k, t in sorted(group, key=lambda r: r[0]))
        parts.append('%s %d/%d [%s]' % (name, sum(t is not None for _, t in group), len(group), shown))
    return '%s back: %s' % (start, '; '.join(parts))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    gs.setup_arguments(parser, '3')
    parser.add_argument('--sets', type=int, default=1)
    parser.add_argument('--bent', type=float, default=-20, help='knees (degrees) a bent start is below')
    parser.add_argument('--start', default='from-roll', help='the back rounds tallied: their front start, or any')
    args = parser.parse_args()
    # The vorntrial processes and all they start inherit the cores.
    os.sched_setaffinity(0, {int(c) for c in args.cores.split(',')})
    setups = gs.setups_of(args.setup)
    folder = os.path.abspath(args.logs) if args.logs else tempfile.mkdtemp(prefix='backroll-knees-')
    totals = collections.defaultdict(lambda: ([], []))
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for number in range(1, args.sets + 1):
            for robot_type in [int(t) for t in args.types.split(',')]:
                for rig in args.rigs.split(','):
                    jobs = gs.play_setups(pool, folder, rig, robot_type, setups, args.runs, VORNTRIAL,
                                          '-%d' % number)
                    for label, logs, job in jobs:
                        runs, rounds = job.result(), back_rounds(logs, args.start)
                        total = totals[(rig, robot_type, label)]
                        total[0].extend(runs)
                        total[1].extend(rounds)
                        line = (number, rig, robot_type, label, summary(runs, args.first),
                                tally(rounds, args.bent, args.start))
                        print('set %d %s type %d %s: %s; %s' % line, flush=True)
    if args.sets > 1:
        for (rig, robot_type, label), (runs, rounds) in totals.items():
            print('all %s type %d %s: %s; %s' % (rig, robot_type, label, summary(runs, args.first),
                                                 tally(rounds, args.bent, args.start)))


if __name__ == '__main__':
    main()
