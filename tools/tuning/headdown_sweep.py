#!/usr/bin/env python3
"""Plays a body's motion from the knees (standup.front-kneel-traj: its own in conf/motions-type<N>.xml,
else the shared one in conf/getup.xml), changed, as its motion for lying head down
(standup.front-headdown-traj, with <headdown> beside it) on get-up trials, in the same minutes, and
prints per variant, trial and type: runs up, time min / median / max, first tries, the runs whose stand
went down again, and the front rounds that started head down (a fall or a try again with the up axis
below --bound) and how many of them stood the robot. Run from the repository root after building
build-lto/:

  tools/tuning/headdown_sweep.py --types 0,2 --runs 10 --trial getup-front-headdown:4.34 \\
      --variants main,kneel,scale:0:0.7:0.95,shift:0.34:0.2

A variant: "main" (the motions as they are, with a head-down motion where the body has one), "kneel"
(the motion from the knees as it is), "scale:AFTER:F[:UNTIL]" (key times after AFTER, up to UNTIL, F
times as far apart; getup_search.scaled), "shift:AFTER:BY" (every key time after AFTER moved by BY
seconds, negative: sooner; getup_search.shifted); several joined with "+" apply in turn. A body with its
own motion from the knees (types 1 and 3) gets the variant in its own motions, the others in getup.xml.
TRIAL:S counts runs up within S seconds as first tries (default 3; the head-down rigs hold the pike
about 1.3 s before the get-up starts); --logs keeps the players' output."""
import argparse
import concurrent.futures
import glob
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from kneel_finish_sweep import summary  # noqa: E402
from tip_sweep import rounds_of  # noqa: E402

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


def in_getup(getup_xml, joints, end, bound):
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


def in_own(motions_xml, joints, end, bound):
    """The body's own motions with the head-down motion set or added, its bound beside it."""
    text = gs.with_own_motion(motions_xml, HEADDOWN, joints, end)
    head = '<motion id="%s">\n' % HEADDOWN
    start = text.index(head) + len(head)
    stop = text.index('<symmetric>', start)
    return text[:start] + '    <headdown>%s</headdown>\n    ' % bound + text[stop:]


def head_down(logs, bound):
    """(front rounds started head down, those that stood the robot) in the players' output."""
    starts = stood = 0
    for path in glob.glob(os.path.join(logs, '*', 'Vorn*.err')):
        for kind, start, _, up, _, up_after, _ in rounds_of(open(path).read()):
            if kind == 'front' and start in ('fall', 'again') and up < bound:
                starts += 1
                stood += up_after
    return starts, stood


def files_for(v, robot_type, getup, bound, sub):
    """(getup.xml path, the body's own motions text or None) playing variant v on this body."""
    own = gs.read_text(gs.motions_path(robot_type)) if robot_type > 0 else None
    getup_path = os.path.join(sub, 'getup-type%d.xml' % robot_type)
    own_kneel = gs.own_motion(robot_type, KNEEL)
    if v != 'main' and own_kneel is not None:
        own = in_own(own, *variant(*gs.parse_motion(own_kneel), v), bound)
    elif v != 'main':
        getup = in_getup(getup, *variant(*gs.read_motion(getup, KNEEL), v), bound)
    with open(getup_path, 'w') as f:
        f.write(getup)
    return getup_path, own


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--variants', default='main,kneel')
    parser.add_argument('--trial', required=True, help='comma-separated TRIAL[:S]')
    parser.add_argument('--types', default='0,2')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--bound', default='-0.2', help='the headdown bound (up axis)')
    parser.add_argument('--logs', help="keep the players' output here, in VARIANT/logs-TRIAL-TYPE")
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    getup = gs.read_text(os.path.join(gs.CONF, 'getup.xml'))
    folder = os.path.abspath(args.logs) if args.logs else tempfile.mkdtemp(prefix='headdown-sweep-')
    try:
        jobs = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for v in args.variants.split(','):
                sub = os.path.join(folder, v.replace(':', '_'))
                os.makedirs(sub, exist_ok=True)
                for t in (int(x) for x in args.types.split(',')):
                    getup_path, own = files_for(v, t, getup, args.bound, sub)
                    for spec in args.trial.split(','):
                        trial, first = (spec.split(':') + ['3'])[:2]
                        conf = gs.trial_conf(trial, t, getup_path, own, sub)
                        logs = os.path.join(sub, 'logs-%s-%d' % (trial, t))
                        jobs.append((v, trial, t, float(first), logs,
                                     pool.submit(gs.play, trial, conf, args.runs, args.vorntrial, logs)))
            for v, trial, t, first, logs, job in jobs:
                print('%s, %s, type %d: %s, head-down starts %d (stood %d)' %
                      ((v, trial, t, summary(job.result(), logs, first)) + head_down(logs, float(args.bound))),
                      flush=True)
    finally:
        if not args.logs:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
