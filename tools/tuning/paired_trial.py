#!/usr/bin/env python3
"""Plays a get-up trial on one robot type with this tree's motions and, at the same time, with
another copy of that body's motions (main's, say), or of the shared conf/getup.xml (--against-getup,
any type), so that a change is compared in the same minutes: the spread between sets of the same
motions is often larger than what a change moves.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  git show main:conf/motions-type1.xml > /tmp/main-type1.xml
  tools/tuning/paired_trial.py --type 1 --against /tmp/main-type1.xml --runs 10 \\
      --trial getup-front-kneeling,getup-front-crouched,getup-front,getup-back
  git show main:conf/getup.xml > /tmp/main-getup.xml
  tools/tuning/paired_trial.py --type 0 --against-getup /tmp/main-getup.xml --runs 10 \
      --trial getup-back-sitting,getup-back

Prints per trial: runs up / runs, time min / median / max, first tries (up within --first seconds),
runs the server did not start. What was measured: getup-results.md.
"""
import argparse
import concurrent.futures
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402


def up_summary(runs):
    """'up/started, min / median / max s' of the runs (min / median / max of those up), the runs that
    started and the sorted seconds of those up."""
    started = [r for r in runs if r[2] != 'no result']
    times = sorted(r[1] for r in started if r[0] and r[1] is not None)
    text = '%d/%d' % (len(times), len(started))
    if times:
        text += ', %.2f / %.2f / %.2f s' % (times[0], statistics.median(times), times[-1])
    return text, started, times


def summary(runs, first):
    text, started, times = up_summary(runs)
    text += ' (%d first)' % sum(t <= first for t in times)
    if len(started) < len(runs):
        text += ', %d not started' % (len(runs) - len(started))
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--type', type=int, required=True,
                        help='robot type 0-3 (1-3 with --against: a body with its own motions)')
    against = parser.add_mutually_exclusive_group(required=True)
    against.add_argument('--against', help="another copy of conf/motions-type<N>.xml")
    against.add_argument('--against-getup', help='another copy of conf/getup.xml (the body\'s own motions '
                         'as this tree has them on both sides)')
    parser.add_argument('--trial', required=True,
                        help='comma-separated configurations of conf/trials (getup-front, getup-front-kneeling, ...)')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--first', type=float, default=3.0, help='seconds: a run up within this is a first try')
    parser.add_argument('--logs', help="keep the players' output here, in TRIAL-this-tree and TRIAL-against")
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    if not 0 <= args.type <= 3 or (args.against and args.type == 0):
        sys.exit('--type must be 1, 2 or 3 with --against, 0-3 with --against-getup')
    has_own = args.type > 0 and os.path.exists(gs.motions_path(args.type))
    ours = gs.read_text(gs.motions_path(args.type)) if has_own else None
    theirs = gs.read_text(args.against) if args.against else ours
    getup_path = os.path.join(gs.CONF, 'getup.xml')
    getups = {'this tree': getup_path, 'against': os.path.abspath(args.against_getup or getup_path)}
    folder = tempfile.mkdtemp(prefix='paired-trial-')
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for trial in args.trial.split(','):
                jobs = []
                for name, motions in (('this tree', ours), ('against', theirs)):
                    sub = os.path.join(folder, name.replace(' ', '-'))
                    os.makedirs(sub, exist_ok=True)
                    conf = gs.trial_conf(trial, args.type, getups[name], motions, sub)
                    logs = (os.path.join(os.path.abspath(args.logs), '%s-%s' % (trial, name.replace(' ', '-')))
                            if args.logs else None)
                    jobs.append(pool.submit(gs.play, trial, conf, args.runs, args.vorntrial, logs))
                results = [job.result() for job in jobs]
                print('%s, type %d: this tree %s | against %s' %
                      (trial, args.type, summary(results[0], args.first), summary(results[1], args.first)),
                      flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
