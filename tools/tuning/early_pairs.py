#!/usr/bin/env python3
"""Plays get-up sets with main's motions (conf/getup.xml and the body's own motions as a git revision
has them) and this tree's at the same time, two trial processes at once, alone or with a second robot
beside (vorntrial --pair), so a motion change is compared in the same minutes on the same build.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  tools/tuning/early_pairs.py --logs /tmp/ep "0 getup-back 0.35,0" "1 getup-front - getup-front-kneeling"

A set: TYPE TRIAL SPOT [CONF]; SPOT X,Y for --pair X,Y or - alone; CONF a configuration of conf/trials
that tips the robot for TRIAL (else the trial's own). Prints per set and side: up / started, time
min / median / max, up within 5 s, first tries (up under 3 s).
"""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from paired_trial import up_summary  # noqa: E402


def at_revision(rev, path):
    """The text of conf/`path` at `rev`, or None where it has none."""
    done = subprocess.run(['git', '-C', gs.ROOT, 'show', '%s:conf/%s' % (rev, path)], capture_output=True,
                          text=True)
    return done.stdout if done.returncode == 0 else None


def summary(runs):
    text, _, times = up_summary(runs)
    return text + ', %d within 5 s, %d first' % (sum(t <= 5 for t in times), sum(t < 3 for t in times))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('sets', nargs='+')
    parser.add_argument('--rev', default='main', help="the revision whose motions are played against this tree's")
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--logs', help="keep the players' output here")
    parser.add_argument('--swap', action='store_true', help="start this tree's set first (the pair's start can "
                        'depend on which set starts first)')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='early-pairs-')
    try:
        main_getup = os.path.join(folder, 'getup.xml')
        with open(main_getup, 'w') as f:
            f.write(at_revision(args.rev, 'getup.xml'))
        sides = {}
        for robot_type in range(4):
            own = 'motions-type%d.xml' % robot_type
            ours = gs.read_text(gs.motions_path(robot_type)) if os.path.exists(gs.motions_path(robot_type)) else None
            sides[robot_type] = (('main', main_getup, at_revision(args.rev, own)),
                                 ('branch', os.path.join(gs.CONF, 'getup.xml'), ours))
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for played in args.sets:
                fields = played.split()
                robot_type, trial, spot = int(fields[0]), fields[1], fields[2]
                conf_name = fields[3] if len(fields) > 3 else trial
                extra = ['--pair', spot] if spot != '-' else []
                jobs = []
                for name, getup, motions in sides[robot_type][::-1] if args.swap else sides[robot_type]:
                    sub = os.path.join(folder, '%s-%d' % (name, len(os.listdir(folder))))
                    os.makedirs(sub)
                    conf = gs.trial_conf(conf_name, robot_type, getup, motions, sub)
                    logs = None
                    if args.logs:
                        logs = os.path.join(os.path.abspath(args.logs), 't%d-%s-%s-%s' %
                                            (robot_type, conf_name, spot.replace(',', '_'), name))
                    jobs.append(pool.submit(gs.play, conf_name, conf, args.runs, args.vorntrial, logs, extra))
                results = [job.result() for job in jobs][::-1] if args.swap else [job.result() for job in jobs]
                print('%-44s main %s | branch %s' % (played, summary(results[0]), summary(results[1])), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
