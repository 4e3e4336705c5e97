#!/usr/bin/env python3
"""Plays get-up sets with two player programs at the same time (two trial processes at once, same
configuration, same minutes), alone or with a second robot beside (vorntrial --pair): a change in the
player's code compared with main's build. Copy main's vornagent aside first.

Run from the repository root after building vorntrial (build-lto/), pinned to two cores:

  taskset -c 4,5 tools/tuning/player_pairs26.py --main /tmp/main-vornagent \\
      --branch build-lto/agent/vornagent --runs 20 --logs /tmp/pp "1 getup-back 0.35,0 getup-back-kneeling"

A set: TYPE TRIAL SPOT [CONF]; SPOT X,Y for --pair X,Y or - alone; CONF a configuration of conf/trials
that tips the robot for TRIAL (else the trial's own). Prints per set and side: up / started, time
min / median / max, up within 5 s, first tries (up under 3 s); --swap starts the branch's set first.
"""
import argparse
import concurrent.futures
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from early_pairs import summary  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('sets', nargs='+')
    parser.add_argument('--main', required=True, help="main's player program")
    parser.add_argument('--branch', required=True, help="the branch's player program")
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--logs', help="keep the players' output here")
    parser.add_argument('--swap', action='store_true')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='player-pairs-')
    sides = [('main', os.path.abspath(args.main)), ('branch', os.path.abspath(args.branch))]
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for played in args.sets:
                fields = played.split()
                robot_type, trial, spot = int(fields[0]), fields[1], fields[2]
                conf_name = fields[3] if len(fields) > 3 else trial
                jobs = {}
                for name, player in sides[::-1] if args.swap else sides:
                    sub = os.path.join(folder, '%s-%d' % (name, len(os.listdir(folder))))
                    os.makedirs(sub)
                    motions = gs.read_text(gs.motions_path(robot_type)) if robot_type else None
                    conf = gs.trial_conf(conf_name, robot_type, os.path.join(gs.CONF, 'getup.xml'), motions, sub)
                    extra = ['--player', player] + (['--pair', spot] if spot != '-' else [])
                    logs = None
                    if args.logs:
                        logs = os.path.join(os.path.abspath(args.logs), 't%d-%s-%s-%s' %
                                            (robot_type, conf_name, spot.replace(',', '_'), name))
                    jobs[name] = pool.submit(gs.play, conf_name, conf, args.runs, args.vorntrial, logs, extra)
                print('%-44s main %s | branch %s' % (played, summary(jobs['main'].result()),
                                                     summary(jobs['branch'].result())), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
