#!/usr/bin/env python3
"""Plays a front get-up rig (getup-front-fullspeed by default) on type 3 (or --type) with several
copies of the body's motions, in turn or --parallel 2 at once, and prints per copy the runs up,
time min / median / max, first tries, and how each run's first round began (knees, up axis, gyro)
and ended (up, or the round that followed).

  tools/tuning/fullspeed_front.py --runs 20 main=/tmp/main-type3.xml other=/tmp/other.xml
"""
import argparse
import concurrent.futures
import glob
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from paired_trial import summary  # noqa: E402
from tip_sweep import rounds_of  # noqa: E402

UP = re.compile(r"\(GetUp\).*? up after (\d+) rounds in ([\d.]+) s")


def first_round(folder):
    """'knees K up U gyro G -> up 1 round / N rounds' of the run's player log."""
    logs = glob.glob(os.path.join(folder, '**', '*.err'), recursive=True)
    text = ''.join(open(p, errors='replace').read() for p in logs)
    rounds = rounds_of(text)
    u = UP.search(text)
    if not rounds:
        return 'no round'
    kind, start, knees, up, gyro = rounds[0][:5]
    head = '%s %s knees %d up %.2f gyro %d' % (kind, start, knees, up, gyro)
    again = sum(r[6] == 1 for r in rounds) - 1
    return head + (' -> %s rounds %s s' % (u.group(1), u.group(2)) if u else ' -> not up') + (
        ', then %d fall(s) more' % again if again > 0 else '')


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('copies', nargs='+', help='NAME=PATH of a copy of conf/motions-type<N>.xml')
    parser.add_argument('--type', type=int, default=3)
    parser.add_argument('--trial', default='getup-front-fullspeed')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--first', type=float, default=3.0)
    parser.add_argument('--parallel', type=int, default=1)
    parser.add_argument('--logs', help='keep the runs here (default: a temporary folder)')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    folder = args.logs or tempfile.mkdtemp(prefix='fullspeed-')
    getup = os.path.join(gs.CONF, 'getup.xml')

    def one(name, path):
        sub = os.path.join(os.path.abspath(folder), '%s-%s' % (args.trial, name))
        os.makedirs(sub, exist_ok=True)
        conf = gs.trial_conf(args.trial, args.type, getup, gs.read_text(path), sub)
        runs = gs.play(args.trial, conf, args.runs, args.vorntrial, os.path.join(sub, 'logs'))
        lines = ['  run %d: %s' % (i + 1, first_round(os.path.join(sub, 'logs', '%s-%d' %
                                                                 (gs.trial_played(args.trial), i + 1))))
                 for i in range(args.runs)]
        return '%s, type %d, %s: %s\n%s' % (args.trial, args.type, name, summary(runs, args.first), '\n'.join(lines))

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
        jobs = [pool.submit(one, *c.split('=', 1)) for c in args.copies]
        for job in jobs:
            print(job.result(), flush=True)


if __name__ == '__main__':
    main()
