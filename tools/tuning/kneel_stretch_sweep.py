#!/usr/bin/env python3
"""Plays type 3's motion from the knees (standup.front-kneel-traj) with every key frame after AFTER
seconds played DELAY seconds later (the stretch before the tuck slower: the body lies flat longer) on a
get-up trial, and counts the runs whose front stand went down again after it stood. Run from the
repository root after building build-lto/:

  tools/tuning/kneel_stretch_sweep.py getup-front-headdown 20 0.34:0,0.34:0.15,0.34:0.3

Prints per variant: runs up, time min / median / max, first tries (within 3 s), runs down again after
the stand."""
import concurrent.futures
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from kneel_finish_sweep import summary  # noqa: E402

MOTION = 'standup.front-kneel-traj'


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    trial, runs, specs = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(',')
    base = gs.read_text(gs.motions_path(3))
    text = gs.own_motion(3, MOTION)
    vorntrial = os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial')
    folder = tempfile.mkdtemp(prefix='kneel-stretch-')
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            for spec in specs:
                after, delay = (float(x) for x in spec.split(':'))
                motions = gs.with_own_motion(base, MOTION, *gs.shifted(*gs.parse_motion(text), after, delay))
                sub = os.path.join(folder, spec.replace(':', '_'))
                os.makedirs(sub)
                conf = gs.trial_conf(trial, 3, os.path.join(gs.CONF, 'getup.xml'), motions, sub)
                logs = os.path.join(sub, 'logs')
                jobs.append((spec, logs, pool.submit(gs.play, trial, conf, runs, vorntrial, logs)))
            for spec, logs, job in jobs:
                print('%s, %s: %s' % (spec, trial, summary(job.result(), logs)), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
