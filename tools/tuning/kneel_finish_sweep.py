#!/usr/bin/env python3
"""Plays type 3's motion from the knees (standup.front-kneel-traj) with its last key frame's hips and ankles
moved by a few degrees on get-up trials, to see whether a stand that leans further forward keeps the
body from sitting back after it (as from a pike on the head-down rig). Run from the repository root
after building build-lto/:

  tools/tuning/kneel_finish_sweep.py --variants 0:0,0:5,0:0:0:0.3 --trial getup-front-headdown:4.34,\\
      getup-front-kneeling --runs 10

VARIANT is HIPS:ANKLES[:KNEES[:LATER]], degrees added to the last key frame (LATER: seconds it comes
later, the rise slower); TRIAL:SECONDS counts a run up within SECONDS
as a first try (default 3; the head-down rig holds the pike about 1.3 s before the get-up starts).
Prints per variant and trial: runs up, time min / median / max, first tries, and the runs whose front
stand went down again (more than one get-up ended in the run)."""
import argparse
import concurrent.futures
import glob
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from paired_trial import summary as paired_summary  # noqa: E402

MOTION = 'standup.front-kneel-traj'


def variant(text, hips, ankles, knees=0.0, later=0.0):
    joints, end = gs.parse_motion(text)
    joints = {j: [list(p) for p in pts] for j, pts in joints.items()}
    joints[3][-1][1] += hips
    joints[6][-1][1] += ankles
    joints[5][-1][1] += knees
    # The rise's last key frame later (a slower rise), the hold after it kept.
    last = max(pts[-1][0] for pts in joints.values())
    for pts in joints.values():
        if pts[-1][0] == last and len(pts) > 1:
            pts[-1][0] += later
    return joints, end + later


def summary(runs, logs, first=3.0):
    """paired_trial's summary (runs up, time min / median / max, first tries: up within FIRST s) and the
    runs whose front stand went down again (more than one get-up ended in the run's player log)."""
    again = sum(1 for f in glob.glob(os.path.join(logs, '*', 'Vorn*.err'))
                if sum('up after' in line for line in open(f)) > 1)
    return '%s, down again after the stand %d' % (paired_summary(runs, first), again)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--variants', default='0:0')
    parser.add_argument('--trial', required=True)
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    base = gs.read_text(gs.motions_path(3))
    text = gs.own_motion(3, MOTION)
    folder = tempfile.mkdtemp(prefix='kneel-finish-')
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for v in args.variants.split(','):
                motions = gs.with_own_motion(base, MOTION, *variant(text, *(float(x) for x in v.split(':'))))
                for spec in args.trial.split(','):
                    trial, first = (spec.split(':') + ['3'])[:2]
                    sub = os.path.join(folder, '%s-%s' % (v.replace(':', '_'), trial))
                    os.makedirs(sub)
                    conf = gs.trial_conf(trial, 3, os.path.join(gs.CONF, 'getup.xml'), motions, sub)
                    logs = os.path.join(sub, 'logs')
                    jobs.append((v, trial, float(first), logs,
                                 pool.submit(gs.play, trial, conf, args.runs, args.vorntrial, logs)))
            for v, trial, first, logs, job in jobs:
                print('%s, %s: %s' % (v, trial, summary(job.result(), logs, first)), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
