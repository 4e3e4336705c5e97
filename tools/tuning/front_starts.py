#!/usr/bin/env python3
"""Plays a rig with a motion text in place of one motion (or the shipped ones) and lists every run's
time with how its first get-up round began, from the player's (GetUp) lines: down time, knees, forward
and up axes, turning rate, then the rounds that followed. Tells which starts a motion fails from.

Run from the repository root after building vorntrial and vornagent (build-lto here):

  tools/tuning/front_starts.py --trial getup-front --type 0 --runs 20 \\
      [--motion standup.front-traj --start variant.txt] [--logs /tmp/front-starts]
What was measured: getup-results.md.
"""

import argparse
import csv
import glob
import os
import re
import statistics
import subprocess
import tempfile

import getup_search as gs

START = re.compile(r'round 1, ([0-9.]+) s down.*?knees (-?\d+) deg.*forward (-?[0-9.]+) up (-?[0-9.]+), gyro (\d+)')
ROUND = re.compile(r'.*game [0-9.]+ s (\w+ round \d+|up)\b.*')


def conf_for(trial, robot_type, motion, start, folder):
    getup = gs.read_text(os.path.join(gs.CONF, 'getup.xml'))
    motions = gs.read_text(gs.motions_path(robot_type)) if robot_type > 0 and os.path.exists(
        gs.motions_path(robot_type)) else None
    if start:
        candidate = gs.parse_motion(gs.read_text(start))
        if robot_type > 0 and gs.own_motion(robot_type, motion) is not None:
            motions = gs.with_own_motion(motions, motion, *candidate)
        else:
            getup = gs.with_motion(getup, motion, *candidate)
    path = os.path.join(folder, 'getup.xml')
    with open(path, 'w') as f:
        f.write(getup)
    return gs.trial_conf(trial, robot_type, path, motions, folder)


def table(logs, csv_path):
    times = {}
    with open(csv_path) as f:
        for row in csv.DictReader(f):
            if row['figure'] == 'time':
                times[int(row['run'])] = float(row['value'])
            elif row['figure'] == 'success' and float(row['value']) == 0:
                times.setdefault(int(row['run']), None)
    for run in sorted(times):
        errs = glob.glob(os.path.join(logs, '*-%d' % run, '*.err'))
        lines = [l.strip() for l in open(errs[0], errors='replace') if '(GetUp)' in l] if errs else []
        first = START.search(lines[0]) if lines else None
        rounds = ' > '.join(ROUND.sub(r'\1', l) for l in lines[:4])
        time = '%6.2f' % times[run] if times[run] is not None else '  none'
        print('%3d %s  %s  %s' % (run, time, ' '.join(first.groups()) if first else '-', rounds))
    done = sorted(t for t in times.values() if t is not None)
    if done:
        print('%d/%d up, %.2f / %.2f / %.2f s, %d first tries (under 3 s)' % (
            len(done), len(times), done[0], statistics.median(done), done[-1], sum(t < 3 for t in done)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--trial', default='getup-front', help='a configuration of conf/trials')
    parser.add_argument('--type', type=int, default=0)
    parser.add_argument('--runs', type=int, default=20)
    parser.add_argument('--motion', default='standup.front-traj')
    parser.add_argument('--start', help='a motion text played in place of --motion')
    parser.add_argument('--logs', help='keep the runs here (default: a temporary folder)')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    folder = tempfile.mkdtemp(prefix='front-starts-')
    logs = args.logs or os.path.join(folder, 'logs')
    csv_path = os.path.join(folder, 'runs.csv')
    conf = conf_for(args.trial, args.type, args.motion, args.start, folder)
    subprocess.run([args.vorntrial, '-n', str(args.runs), '--conf', conf, '--csv', csv_path, '--logs', logs,
                    gs.trial_played(args.trial)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    table(logs, csv_path)


if __name__ == '__main__':
    main()
