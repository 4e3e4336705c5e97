#!/usr/bin/env python3
"""Tries front motions on type 1's slow folds: each candidate (a file of key frames as in the motions
file) plays as the body's standup.front-tuckedfold-traj, which the pair rig's first fold gets (its back
round begins tucked), two candidates at a time; then tallies that rig's front rounds from the fold by
turn rate and outcome (t1chain_folds.py). Only the slow rows say what a candidate does for slow folds:
fast folds after a tucked round get it too.

Run from the repository root after building vorntrial and vornagent (build-lto/), pinned to two cores:

  taskset -c 4,5 tools/tuning/slowfold_try26.py --runs 20 --logs /tmp/sf A.txt B.txt
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

MOTION = 'standup.front-tuckedfold-traj'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    gs.pair_rig_arguments(parser, 20)
    args = parser.parse_args()
    own = gs.read_text(gs.motions_path(1))
    folder = tempfile.mkdtemp(prefix='slowfold-')
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = {}
        for path in args.candidates:
            name = os.path.splitext(os.path.basename(path))[0]
            joints, end = gs.parse_motion(gs.read_text(path))
            motions = gs.with_own_motion(own, MOTION, joints, end)
            sub = os.path.join(folder, name)
            os.makedirs(sub)
            conf = gs.trial_conf(args.conf, 1, os.path.join(gs.CONF, 'getup.xml'), motions, sub)
            logs = os.path.join(os.path.abspath(args.logs), name)
            jobs[name] = (logs, pool.submit(gs.play, args.conf, conf, args.runs, args.vorntrial, logs,
                                            ['--pair', args.spot]))
        for name, (logs, job) in jobs.items():
            runs = job.result()
            times = sorted(r[1] for r in runs if r[0] and r[1] is not None)
            print('== %s: up %d/%d, within 5 s %d, first %d, median %.2f s' % (
                name, len(times), len(runs), sum(t <= 5 for t in times), sum(t < 3 for t in times),
                times[len(times) // 2] if times else float('nan')), flush=True)
            subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         't1chain_folds.py'), logs])


if __name__ == '__main__':
    main()
