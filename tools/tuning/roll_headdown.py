#!/usr/bin/env python3
"""Plays get-up rigs with two setups in the same minutes (each a player program, and optionally another
copy of conf/getup.xml and of the body's conf/motions-type<N>.xml) and tallies, besides the times, the
front rounds that began after the roll (start from-roll) by how far down the up axis pointed and how
each ended: up in that round, or another round after it.

Run from the repository root after building vorntrial and vornagent (build-lto/):

  cp build-lto/agent/vornagent /tmp/main-vornagent
  tools/tuning/roll_headdown.py --setup main=/tmp/main-vornagent --setup new=build-lto/agent/vornagent \\
      --types 0,1 --rigs getup-side,getup-side-bent,getup-side-left --runs 10 --cores 4,5
  # the same player, this tree's getup.xml against main's:
  git show main:conf/getup.xml > /tmp/main-getup.xml
  tools/tuning/roll_headdown.py --setup main=build-lto/agent/vornagent,/tmp/main-getup.xml \\
      --setup new=build-lto/agent/vornagent --types 0 --rigs getup-side

A setup: LABEL=PLAYER[,GETUP[,MOTIONS]] (MOTIONS: a copy of the body's motions-type<N>.xml; every type
asked for other than 0 takes that file, so give one type per call with it). Two vorntrial processes
at once, pinned to --cores. Per rig, type and setup: runs up / runs, time min / median / max, first
tries (up within --first seconds); then the from-roll front rounds with the up axis below --below:
how many stood in that round / how many there were. What was measured: getup-results.md.
"""
import argparse
import concurrent.futures
import csv
import glob
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

ROUND = re.compile(r"\(GetUp\) [\d.]+ s game ([\d.]+) s (front|back|side) round (\d+),.*front start (\S+), "
                   r"knees (-?\d+) deg, axes up: right (-?[\d.]+) forward (-?[\d.]+) up (-?[\d.]+)")
UP = re.compile(r"\(GetUp\) [\d.]+ s game ([\d.]+) s up after \d+ rounds? in ([\d.]+) s")


def rounds(err_path):
    """[(kind, start, knees, up, up in)] of a player's log: up in, the seconds of the get-up where the next
    get-up line is "up after" (stood in that round), else None."""
    out = []
    with open(err_path, errors='replace') as f:
        for line in f:
            m = ROUND.search(line)
            if m:
                out.append([m.group(2), m.group(4), int(m.group(5)), float(m.group(8)), None])
                continue
            m = UP.search(line)
            if m and out:
                out[-1][4] = float(m.group(2))
    return out


def play(trial_file, conf, runs, player, cores, logs):
    with tempfile.NamedTemporaryFile(suffix='.csv', delete=False) as f:
        csv_path = f.name
    try:
        subprocess.run(['taskset', '-c', cores, os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'),
                        '-n', str(runs), '--player', player, '--conf', conf, '--csv', csv_path, '--logs', logs,
                        gs.trial_played(trial_file)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1200)
        results = {}
        with open(csv_path) as f:
            for row in csv.DictReader(f):
                run = results.setdefault(int(row['run']), [0, None])
                if row['figure'] == 'success':
                    run[0] = int(float(row['value']))
                elif row['figure'] == 'time':
                    run[1] = float(row['value'])
        return list(results.values())
    except subprocess.TimeoutExpired:
        return []
    finally:
        os.unlink(csv_path)


def summary(runs, wanted, first):
    times = sorted(t for ok, t in runs if ok and t is not None)
    text = '%d/%d' % (len(times), len(runs))
    if times:
        text += ', %.2f / %.2f / %.2f s' % (times[0], statistics.median(times), times[-1])
    text += ' (%d first)' % sum(t <= first for t in times)
    if len(runs) < wanted:
        text += ', %d not started' % (wanted - len(runs))
    return text


def roll_tally(logs, below):
    """The from-roll front rounds head down: up axis, knees and the get-up's time where that round stood
    it (- where it did not)."""
    starts = [r for path in glob.glob(os.path.join(logs, '*', '*.err')) for r in rounds(path)
              if r[0] == 'front' and r[1] == 'from-roll']
    down = [r for r in starts if r[3] < below]
    ups = ' '.join('%.2f/k%d:%s' % (r[3], r[2], '%.2f' % r[4] if r[4] is not None else '-')
                   for r in sorted(down, key=lambda r: r[2]))
    return 'from-roll %d, head down %d stood %d [%s]' % (len(starts), len(down),
                                                        sum(r[4] is not None for r in down), ups)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--setup', action='append', required=True, help='LABEL=PLAYER[,GETUP[,MOTIONS]]')
    parser.add_argument('--types', default='0', help='comma-separated robot types')
    parser.add_argument('--rigs', required=True, help='comma-separated configurations of conf/trials')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--cores', default='4,5')
    parser.add_argument('--first', type=float, default=3.0)
    parser.add_argument('--below', type=float, default=-0.2, help='the up axis a head-down start is below')
    parser.add_argument('--logs', help='keep the players\' output here (default: a temporary folder)')
    args = parser.parse_args()
    setups = []
    for text in args.setup:
        label, rest = text.split('=', 1)
        parts = rest.split(',')
        player = os.path.abspath(parts[0])
        getup = os.path.abspath(parts[1]) if len(parts) > 1 and parts[1] else os.path.join(gs.CONF, 'getup.xml')
        motions = os.path.abspath(parts[2]) if len(parts) > 2 else None
        setups.append((label, player, getup, motions))
    folder = os.path.abspath(args.logs) if args.logs else tempfile.mkdtemp(prefix='roll-headdown-')
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for robot_type in [int(t) for t in args.types.split(',')]:
            for rig in args.rigs.split(','):
                jobs = []
                for label, player, getup, motions in setups:
                    sub = os.path.join(folder, '%s-t%d-%s' % (rig, robot_type, label))
                    os.makedirs(sub, exist_ok=True)
                    own = motions or (gs.motions_path(robot_type) if robot_type > 0 else None)
                    text = gs.read_text(own) if own and os.path.exists(own) else None
                    conf = gs.trial_conf(rig, robot_type, getup, text, sub)
                    logs = os.path.join(sub, 'logs')
                    jobs.append((label, logs, pool.submit(play, rig, conf, args.runs, player, args.cores, logs)))
                for label, logs, job in jobs:
                    print('%s type %d %s: %s; %s' % (rig, robot_type, label, summary(job.result(), args.runs, args.first),
                                                     roll_tally(logs, args.below)), flush=True)


if __name__ == '__main__':
    main()
