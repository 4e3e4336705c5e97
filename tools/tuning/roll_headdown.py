#!/usr/bin/env python3
"""Plays get-up rigs with two setups in the same minutes (each a player program, and optionally another
copy of conf/getup.xml and of the body's conf/motions-type<N>.xml) and tallies, besides the times, the
front rounds that began after the roll (start from-roll) by how far down the up axis pointed and how
each ended: up in that round, or another round after it.

Run from the repository root after building vorntrial and vornagent (build-lto/):

  cp build-lto/agent/vornagent /tmp/main-vornagent
  tools/tuning/roll_headdown.py --setup main=/tmp/main-vornagent --setup new=build-lto/agent/vornagent \\
      --types 0,1 --rigs getup-side,getup-side-bent,getup-side-left --runs 10 --cores 4,5
  # the same player, this tree's getup.xml against main's:
  git show main:conf/getup.xml > /tmp/main-getup.xml
  tools/tuning/roll_headdown.py --setup main=build-lto/agent/vornagent,/tmp/main-getup.xml \\
      --setup new=build-lto/agent/vornagent --types 0 --rigs getup-side

A setup: LABEL=PLAYER[,GETUP[,MOTIONS]] (MOTIONS: a copy of the body's motions-type<N>.xml; every type
asked for other than 0 takes that file, so give one type per call with it). Two vorntrial processes
at once, pinned to --cores. Per rig, type and setup: runs up / runs, time min / median / max, first
tries (up within --first seconds); then the from-roll front rounds with the up axis below --below:
how many stood in that round / how many there were. What was measured: getup-results.md.
"""
import argparse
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

def roll_tally(logs, below):
    """The from-roll front rounds head down: up axis, knees and the get-up's time where that round stood
    it (- where it did not)."""
    starts = [r for path in glob.glob(os.path.join(logs, '*', '*.err'))
              for r in rounds_with_times(open(path, errors='replace').read())
              if r[0] == 'front' and r[1] == 'from-roll']
    down = [r for r in starts if r[3] < below]
    ups = ' '.join('%.2f/k%d:%s' % (r[3], r[2], '%.2f' % r[5] if r[5] is not None else '-')
                   for r in sorted(down, key=lambda r: r[2]))
    return 'from-roll %d, head down %d stood %d [%s]' % (len(starts), len(down),
                                                        sum(r[5] is not None for r in down), ups)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    gs.setup_arguments(parser, '0')
    parser.add_argument('--below', type=float, default=-0.2, help='the up axis a head-down start is below')
    args = parser.parse_args()
    # The vorntrial processes and all they start inherit the cores.
    os.sched_setaffinity(0, {int(c) for c in args.cores.split(',')})
    setups = gs.setups_of(args.setup)
    folder = os.path.abspath(args.logs) if args.logs else tempfile.mkdtemp(prefix='roll-headdown-')
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for robot_type in [int(t) for t in args.types.split(',')]:
            for rig in args.rigs.split(','):
                jobs = gs.play_setups(pool, folder, rig, robot_type, setups, args.runs, VORNTRIAL)
                for label, logs, job in jobs:
                    print('%s type %d %s: %s; %s' % (rig, robot_type, label, summary(job.result(), args.first),
                                                     roll_tally(logs, args.below)), flush=True)


if __name__ == '__main__':
    main()
