#!/usr/bin/env python3
"""Plays a body's motion from the knees (standup.front-kneel-traj of conf/motions-type<N>.xml) as its
motion from lying head down (standup.front-headdown-traj, with <headdown> beside it) with every key
time after AFTER seconds moved by BY seconds (negative: sooner), on get-up trials, in the same minutes.
The variant "main" plays the body's motions as they are (no head-down motion of its own unless the
file has one). Run from the repository root after building build-lto/:

  tools/tuning/headdown_sweep.py --type 1 --variants main,0:0,0.49:-0.1,0.34:0.2 \\
      --trial getup-front-headdown:4.34,getup-front-headdown-deep:4.34 --runs 10

TRIAL:SECONDS counts a run up within SECONDS as a first try (default 3; the head-down rigs hold the
pike about 1.3 s before the get-up starts). Prints per variant and trial: runs up, time min / median /
max, first tries, the runs whose front stand went down again (more than one get-up ended), and the
front rounds that started head down (a fall or a try again with the up axis below --bound) and how many
of them stood the robot."""
import argparse
import glob
import concurrent.futures
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from kneel_finish_sweep import summary  # noqa: E402
from tip_sweep import rounds_of  # noqa: E402

KNEEL = 'standup.front-kneel-traj'
HEADDOWN = 'standup.front-headdown-traj'


def with_headdown(base, joints, end, bound):
    """The body's motions with the head-down motion (joints, end) in place or added, its bound beside it."""
    text = gs.with_own_motion(base, HEADDOWN, joints, end)
    head = '<motion id="%s">\n' % HEADDOWN
    start = text.index(head) + len(head)
    stop = text.index('<symmetric>', start)
    return text[:start] + '    <headdown>%g</headdown>\n    ' % bound + text[stop:]


def head_down(logs, bound):
    """(front rounds started head down, those that stood the robot) in the players' output."""
    starts = stood = 0
    for path in glob.glob(os.path.join(logs, '*', 'Vorn*.err')):
        for kind, start, _, up, _, up_after, _ in rounds_of(open(path).read()):
            if kind == 'front' and start in ('fall', 'again') and up < bound:
                starts += 1
                stood += up_after
    return starts, stood


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--type', type=int, required=True)
    parser.add_argument('--variants', default='main,0:0', help='main, or AFTER:BY (seconds)')
    parser.add_argument('--bound', type=float, default=-0.2, help='the up axis below which it plays')
    parser.add_argument('--trial', required=True)
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    base = gs.read_text(gs.motions_path(args.type))
    kneel = gs.parse_motion(gs.own_motion(args.type, KNEEL))
    folder = tempfile.mkdtemp(prefix='headdown-sweep-')
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for v in args.variants.split(','):
                if v == 'main':
                    motions = base
                else:
                    after, by = (float(x) for x in v.split(':'))
                    motions = with_headdown(base, *gs.shifted(*kneel, after, by), args.bound)
                for spec in args.trial.split(','):
                    trial, first = (spec.split(':') + ['3'])[:2]
                    sub = os.path.join(folder, '%s-%s' % (v.replace(':', '_'), trial))
                    os.makedirs(sub)
                    conf = gs.trial_conf(trial, args.type, os.path.join(gs.CONF, 'getup.xml'), motions, sub)
                    logs = os.path.join(sub, 'logs')
                    jobs.append((v, trial, float(first), logs,
                                 pool.submit(gs.play, trial, conf, args.runs, args.vorntrial, logs)))
            for v, trial, first, logs, job in jobs:
                result = summary(job.result(), logs, first)
                print('%s, %s: %s, head-down starts %d (stood %d)' % ((v, trial, result) + head_down(logs, args.bound)),
                      flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
