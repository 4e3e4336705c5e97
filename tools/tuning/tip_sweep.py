#!/usr/bin/env python3
"""Plays a get-up rig (conf/trials/getup-*.xml) with its "tip" behaviour's pose and fall varied over a
grid, one run a variant (in sync mode too the runs of one variant differ a little), and counts from the player's
"(GetUp)" lines how each get-up went: rounds, the first front round's start and whether it stood the
robot or left it lying for another round (over the head, or back onto the back).

A game's falls start from poses that differ a little each time; a rig plays one. Spread over nearby
poses, a rig shows how often a motion fails from about where the games start it.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  tools/tuning/tip_sweep.py --rig getup-back-crouched --type 3 \\
      --hips 15,25,35 --knees -30,-43,-55 --ankles 15,20,25 [--motions FILE] [--logs DIR]

--motions plays a copy of the body's motions (conf/motions-type<N>.xml) instead of the shipped ones.
What was measured: getup-results.md.
"""

import argparse
import concurrent.futures
import itertools
import os
import re
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

TIP = re.compile(r'(<behavior id="tip" type="JointTrajectories">.*?<trajectories>\n)(.*?)(\n\s*</trajectories>)', re.S)
ROUND = re.compile(r'\(GetUp\) \S+ s game (\S+) s (\w+) round (\d+),.*?front start (\S+), knees (-?\d+) deg, '
                   r'axes up: right (\S+) forward (\S+) up (\S+), gyro (\d+) deg/s')
UP = re.compile(r'\(GetUp\) \S+ s game (\S+) s up after (\d+) rounds in (\S+) s')


def tip_text(hips, knees, ankles, fold_hips, fold_knees, tip_at):
    """The rig's stance (hips, knees, ankles degrees) held to `tip_at` s, then tipped over: the ankles to
    -45 (onto the back) and hips and knees to `fold_hips` and `fold_knees` on the way down."""
    end = tip_at + 0.2
    return ('        14: 0 -90:0.2;\n'
            '        3: 0 %g:0.2, %g %g:0.3, %g %g:0.3;\n'
            '        5: 0 %g:0.2, %g %g:0.3, %g %g:0.3;\n'
            '        6: 0 %g:0.2, %g %g:0.3, %g -45:0.3;' %
            (hips, tip_at, hips, end, fold_hips, knees, tip_at, knees, end, fold_knees, ankles, tip_at, ankles, end))


def rounds_with_times(err_text):
    """The rounds of a player's output in order: (kind, front start, knees, up axis, gyro, the seconds the
    get-up took where the robot counted as up before the next round began, else None, the round's number
    since it last stood)."""
    rounds = []
    for line in err_text.splitlines():
        found = ROUND.search(line)
        if found:
            rounds.append([found.group(2), found.group(4), int(found.group(5)), float(found.group(8)),
                           int(found.group(9)), None, int(found.group(3))])
        else:
            up = UP.search(line)
            if up and rounds:
                rounds[-1][5] = float(up.group(3))
    return rounds


def rounds_of(err_text):
    """As rounds_with_times, with whether the robot counted as up before the next round began in place of
    the seconds."""
    return [r[:5] + [r[5] is not None] + r[6:] for r in rounds_with_times(err_text)]


def rig_conf(rig, robot_type, variant, motions, folder):
    """The rig's configuration with the varied tip, on the body of `robot_type` with `motions`."""
    text = gs.read_text(os.path.join(gs.CONF, 'trials', rig + '.xml'))
    if not TIP.search(text):
        sys.exit('no tip behaviour in %s' % rig)
    text = TIP.sub(lambda m: m.group(1) + tip_text(*variant) + m.group(3), text, count=1)
    text = gs.on_body(text, robot_type, motions, folder)
    path = os.path.join(folder, rig + '-tip.xml')
    with open(path, 'w') as f:
        f.write(text)
    return path


def play(rig, robot_type, variant, motions, vorntrial, logs):
    """(up, seconds or None, rounds) of one run."""
    folder = tempfile.mkdtemp(prefix='tip-sweep-')
    try:
        conf = rig_conf(rig, robot_type, variant, motions, folder)
        log = os.path.join(folder, 'logs')
        up, seconds = gs.play(rig, conf, 1, vorntrial, logs=log)[0][:2]
        err = ''
        for root, _, files in os.walk(log):
            for file in sorted(files):
                if file.endswith('.err'):
                    with open(os.path.join(root, file), errors='replace') as f:
                        err += f.read()
        if logs:
            keep = os.path.join(logs, '_'.join('%g' % v for v in variant))
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(log, keep)
        return up, seconds, rounds_of(err)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--rig', required=True, help='a configuration of conf/trials with a tip behaviour')
    parser.add_argument('--type', type=int, default=3)
    parser.add_argument('--hips', default='25')
    parser.add_argument('--knees', default='-43')
    parser.add_argument('--ankles', default='20')
    parser.add_argument('--fold-hips', default='-10', help='hips on the way down')
    parser.add_argument('--fold-knees', default='same', help='knees on the way down ("same": the stance\'s)')
    parser.add_argument('--tip-at', default='2.5')
    parser.add_argument('--motions', help='the body\'s motions to play (default conf/motions-type<N>.xml)')
    parser.add_argument('--parallel', type=int, default=2)
    parser.add_argument('--logs', help='keep every variant\'s logs here')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()

    nums = lambda text: [float(v) for v in text.split(',')]
    motions = gs.read_text(args.motions) if args.motions else (
        gs.read_text(gs.motions_path(args.type)) if args.type > 0 and os.path.exists(gs.motions_path(args.type))
        else None)
    variants = []
    for hips, knees, ankles, fold_hips, tip_at in itertools.product(nums(args.hips), nums(args.knees),
                                                                     nums(args.ankles), nums(args.fold_hips),
                                                                     nums(args.tip_at)):
        for fold_knees in ([knees] if args.fold_knees == 'same' else nums(args.fold_knees)):
            variants.append((hips, knees, ankles, fold_hips, fold_knees, tip_at))
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        jobs = [(v, pool.submit(play, args.rig, args.type, v, motions, args.vorntrial, args.logs)) for v in variants]
        times, first, fronts, front_fails, up_runs = [], 0, 0, 0, 0
        for variant, job in jobs:
            up, seconds, rounds = job.result()
            label = 'hips %g knees %g ankles %g fold hips %g knees %g tip %g' % variant
            # A front round that did not stand the robot for good: another round followed it (over the head,
            # or up for a moment and back onto the back).
            failed = sum(1 for i, r in enumerate(rounds) if r[0] == 'front' and (i + 1 < len(rounds) or not up))
            fronts += sum(1 for r in rounds if r[0] == 'front')
            front_fails += failed
            up_runs += up
            if up and seconds is not None:
                times.append(seconds)
                first += seconds < 3.0
            print('%s: %s; %s%s' % (
                label, 'up in %.2f s' % seconds if up and seconds is not None else 'not up',
                ' / '.join('%s %s knees %d up %.2f gyro %d%s' % (tuple(r[:5]) + (' (up)' if r[5] else '',))
                           for r in rounds),
                '  FRONT FAILED x%d' % failed if failed else ''), flush=True)
        times.sort()
        print('up %d/%d' % (up_runs, len(jobs)) +
              (', %.2f / %.2f / %.2f s' % (times[0], statistics.median(times), times[-1]) if times else '') +
              ', first tries (under 3 s) %d, front rounds %d, of them failed %d' % (first, fronts, front_fails))


if __name__ == '__main__':
    main()
