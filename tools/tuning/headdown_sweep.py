#!/usr/bin/env python3
"""Plays the shared motion from the knees (conf/getup.xml's standup.front-kneel-traj), changed, as the
motion for lying head down (standup.front-headdown-traj, bound -0.2) of types 0 and 2 on get-up trials,
and prints each variant's runs up, time min / median / max and first tries. Run from the repository
root after building build-lto/:

  tools/tuning/headdown_sweep.py --types 0,2 --runs 10 --trial getup-front-headdown:4.34 \\
      --variants kneel,scale:0:0.7:0.95,shift:0.95:-0.1

A variant: "kneel" (the motion from the knees as it is), "scale:AFTER:F[:UNTIL]" (key times after AFTER,
up to UNTIL, F times as far apart; getup_search.scaled), "shift:AFTER:BY" (every key time after AFTER
moved by BY; getup_search.shifted); several joined with "+" apply in turn. "asis" plays conf/getup.xml
as it is (with its own head-down motion, if it has one). A trial TRIAL:S counts runs up within S seconds
as first tries (default 3); the runs whose stand went down again are counted too. Types 1-3 play their
own motions (conf/motions-type<N>.xml) beside it; --logs keeps the players' output."""
import argparse
import concurrent.futures
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from kneel_finish_sweep import summary  # noqa: E402

KNEEL = 'standup.front-kneel-traj'
HEADDOWN = 'standup.front-headdown-traj'


def variant(joints, end, spec):
    for step in spec.split('+'):
        kind, *args = step.split(':')
        if kind == 'scale':
            joints, end = gs.scaled(joints, end, float(args[1]), float(args[0]),
                                    float(args[2]) if len(args) > 2 else None)
        elif kind == 'shift':
            joints, end = gs.shifted(joints, end, float(args[0]), float(args[1]))
        elif kind != 'kneel':
            sys.exit('unknown variant %s' % step)
    return joints, end


def with_headdown(getup_xml, joints, end, bound):
    """getup.xml with its head-down behaviour (added after the motion from the knees if missing) set."""
    behaviour = ('  <behavior id="%s" type="JointTrajectories">\n    <param>\n      <headdown>%s</headdown>\n'
                 '      <symmetric>1</symmetric>\n      <trajectories>\n%s\n      </trajectories>\n    </param>\n'
                 '  </behavior>\n' % (HEADDOWN, bound, gs.format_motion(joints, end)))
    found = re.search(r'  <behavior id="%s" type="JointTrajectories">.*?</behavior>\n' % re.escape(HEADDOWN),
                      getup_xml, re.S)
    if found:
        return getup_xml[:found.start()] + behaviour + getup_xml[found.end():]
    kneel = re.search(r'  <behavior id="%s" type="JointTrajectories">.*?</behavior>\n' % re.escape(KNEEL),
                      getup_xml, re.S)
    return getup_xml[:kneel.end()] + '\n' + behaviour + getup_xml[kneel.end():]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--variants', default='kneel')
    parser.add_argument('--trial', required=True, help='comma-separated TRIAL[:S]')
    parser.add_argument('--types', default='0,2')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--bound', default='-0.2', help='the headdown bound (up axis)')
    parser.add_argument('--logs', help="keep the players' output here, in VARIANT/logs-TRIAL-TYPE")
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    base = gs.read_text(os.path.join(gs.CONF, 'getup.xml'))
    kneel = gs.read_motion(base, KNEEL)
    folder = os.path.abspath(args.logs) if args.logs else tempfile.mkdtemp(prefix='headdown-sweep-')
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for v in args.variants.split(','):
                text = base if v == 'asis' else with_headdown(base, *variant(*kneel, v), args.bound)
                sub = os.path.join(folder, v.replace(':', '_'))
                os.makedirs(sub, exist_ok=True)
                getup_path = os.path.join(sub, 'getup.xml')
                with open(getup_path, 'w') as f:
                    f.write(text)
                for spec in args.trial.split(','):
                    trial, first = (spec.split(':') + ['3'])[:2]
                    for t in (int(x) for x in args.types.split(',')):
                        own = gs.read_text(gs.motions_path(t)) if t > 0 else None
                        conf = gs.trial_conf(trial, t, getup_path, own, sub)
                        logs = os.path.join(sub, 'logs-%s-%d' % (trial, t))
                        jobs.append((v, trial, t, float(first), logs,
                                     pool.submit(gs.play, trial, conf, args.runs, args.vorntrial, logs)))
            for v, trial, t, first, logs, job in jobs:
                print('%s, %s, type %d: %s' % (v, trial, t, summary(job.result(), logs, first)), flush=True)
    finally:
        if not args.logs:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
