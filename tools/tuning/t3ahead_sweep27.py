#!/usr/bin/env python3
"""Type 3's back motion (standup.backtraj) in variants of its keys from the fold on, on the back rigs
alone or with a second robot (vorntrial --pair; ahead: 0.35,0), both robots playing the variant; per
set up / runs, time min / median / max, within 5 s, first tries, and how the first back round ended
(fold handed over, or sat back from its lowest forward axis).

Run from the repository root after building build-lto/ (two trial processes at once, on cores 2,3);
--motions FILE varies that copy of the body's motions instead of conf/motions-type3.xml (main's, say:
git show main:conf/motions-type3.xml > /tmp/main-type3.xml):

  tools/tuning/t3ahead_sweep27.py --logs /tmp/ah --runs 10 --variants main,late0.6 \\
      "getup-back 0.35,0" "getup-back -"

A variant: "main" or "+"-joined changes of standup.backtraj: lateD (the keys after 1.5 s, and its
length, D s later), setJ@T=A (joint J's key at time T to A degrees, a new key where it has none), endL
(its length L s), stallA:U:F (StandUpBack's push again: stallat A, stallup U, stallfrom F), standT (from T s on, in place of the keys after 1.5 s: standup.front-traj's tuck,
squat and rise, without its opening of the hips, from the fold resting short of the hand-over), frontT
(the same with that opening: as if the front get-up took over at T s). A variant "fold+..." instead
gives the body a front motion of its own for folds (fold_variant), played from every fold not fast or
tucked; "ff+..." changes the body's motion from a fast fold (fastfold_variant).
"""
import argparse
import concurrent.futures
import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

MOTIONS = os.path.join(gs.CONF, 'motions-type3.xml')
RUN = re.compile(r' run (\d+)/\d+ +success (\d)(?:.* time ([0-9.]+) s)?')
ROUND = re.compile(r'\(GetUp\) ([0-9.]+) s game \S+ s (\w+) round .*front start (\S+), .*gyro (\S+) deg/s.*'
                   r"last round's lowest forward axis (\S+) at (\S+) s")


# The back motion's pose as its fold comes over (hip yaw-pitch, hip pitch, knees, ankles, arms).
FOLD_POSE = {2: -90, 3: 88, 5: -18, 6: 8, 14: 15, 15: 0, 17: 0}


def fold_variant(motions, name):
    """The body's motions with a standup.front-fold-traj of its own: standup.front-traj with the
    changes of `name` ("fold" and "+"-joined hipsH, kneesK, armsA: that joint at its 0.11 s key;
    skip: without the 0.11 s key of the legs; waitW: the fold's pose held W s first)."""
    m = re.search(r'<motion id="standup.front-traj">.*?</motion>', motions, re.S)
    text = m.group(0).replace('standup.front-traj', 'standup.front-fold-traj')
    lines = []
    for line in text.split('\n'):
        j = re.match(r'\s+(\d+): ', line)
        if j:
            joint = int(j.group(1))
            for change in name.split('+')[1:]:
                kind, value = re.match(r'([a-z]+)(-?[0-9.]*)$', change).groups()
                target = {'hips': 3, 'knees': 5, 'arms': 14}.get(kind)
                if target == joint:
                    line = re.sub(r'0\.11 -?\d+:', '0.11 %s:' % value, line)
                elif kind == 'skip' and joint in (2, 3, 5, 6):
                    line = re.sub(r' 0\.11 -?\d+:0\.25,', '', line)
                elif kind == 'wait' and joint in FOLD_POSE:
                    wait = float(value)
                    keys = re.findall(r'([0-9.]+) (-?\d+):([0-9.]+)', line)
                    keys = [(0.0, FOLD_POSE[joint]), (wait, FOLD_POSE[joint])] + [
                        (float(t) + wait, int(a)) for t, a, _ in keys if float(t) > 0]
                    line = '        %d: %s;' % (joint, ', '.join('%.2f %d:0.25' % k for k in keys))
                elif kind == 'wait' and joint == 22:
                    line = re.sub(r'22: ([0-9.]+)', lambda e: '22: %.2f' % (float(e.group(1)) + float(value)), line)
        lines.append(line)
    fold = '\n'.join(lines)
    return motions.replace('  <motion id="standup.front-traj">', fold + '\n  <motion id="standup.front-traj">', 1)


def fastfold_variant(motions, name):
    """The body's motions with standup.front-fastfold-traj changed by `name` ("ff" and "+"-joined armsA:
    the arms at A at its 0.11 s key; soonerS: its keys after 0 S s sooner)."""
    m = re.search(r'<motion id="standup.front-fastfold-traj">.*?</motion>', motions, re.S)
    lines = []
    for line in m.group(0).split('\n'):
        j = re.match(r'\s+(\d+): ', line)
        if j:
            joint = int(j.group(1))
            for change in name.split('+')[1:]:
                kind, value = re.match(r'([a-z]+)(-?[0-9.]*)$', change).groups()
                if kind == 'arms' and joint == 14:
                    line = re.sub(r'0\.11 -?\d+:', '0.11 %s:' % value, line)
                elif kind == 'sooner' and joint != 22:
                    line = re.sub(r'(\d+\.\d+) (-?\d+):', lambda e: '%.2f %s:' % (
                        max(0.02, float(e.group(1)) - float(value)) if float(e.group(1)) > 0 else 0, e.group(2)), line)
        lines.append(line)
    return motions[:m.start()] + '\n'.join(lines) + motions[m.end():]


def variant(motions, name):
    if name == 'main':
        return motions
    if name.startswith('ff'):
        return fastfold_variant(motions, name)
    if name.startswith('fold'):
        return fold_variant(motions, name)
    m = re.search(r'(<motion id="standup.backtraj">.*?<trajectories>)(.*?)(</trajectories>)', motions, re.S)
    joints = {}
    for entry in m.group(2).split(';'):
        entry = entry.strip()
        if entry:
            joint, points = entry.split(':', 1)
            joints[int(joint)] = [p.split() for p in points.split(',')]
    beside = ''
    for change in name.split('+'):
        if change.startswith('stall'):
            at, up, start = change[5:].split(':')
            beside += '<stallat>%s</stallat><stallup>%s</stallup><stallfrom>%s</stallfrom>' % (at, up, start)
        elif change.startswith('late'):
            d = float(change[4:])
            for joint, points in joints.items():
                for p in points:
                    if joint == 22 or float(p[0]) > 1.5:
                        p[0] = '%.2f' % (float(p[0]) + d)
        elif change.startswith('stand') or change.startswith('front'):
            at = float(change[5:])
            front = {2: [-75, -10, -3, -2], 3: [98, 100, 55, 27], 4: [-2, -2, -2, -2], 5: [-130, -128, -105, -42],
                     6: [58, 40, 52, 22], 14: [-4, 23, 57, -86], 15: [6, -1, 15, -1], 17: [1, -8, -12, -5]}
            gaps = [0.3, 0.63, 0.42, 0.46]
            if change.startswith('front'):
                for joint, first in {2: 1, 3: -23, 4: -2, 5: -19, 6: 14, 14: -20, 15: 3, 17: 0}.items():
                    front[joint] = [first] + front[joint]
                gaps = [0.11, 0.21, 0.63, 0.42, 0.46]
            for joint in list(joints):
                if joint != 22:
                    joints[joint] = [p for p in joints[joint] if float(p[0]) <= 1.5]
            for joint, angles in front.items():
                points = joints.setdefault(joint, [['0.00', '0:0.25']])
                points.append(['%.2f' % at, '%s:0.25' % points[-1][1].split(':')[0]])
                t = at
                for gap, a in zip(gaps, angles):
                    t += gap
                    points.append(['%.2f' % t, '%d:0.25' % a])
            joints[22] = [['%.2f' % (at + sum(gaps) + 0.8)]]
        elif change.startswith('end'):
            joints[22] = [[change[3:]]]
        elif change.startswith('set'):
            j, t, a = re.match(r'set(\d+)@([0-9.]+)=(-?[0-9.]+)$', change).groups()
            points = joints.setdefault(int(j), [])
            for p in points:
                if abs(float(p[0]) - float(t)) < 1e-6:
                    p[1] = '%s:%s' % (a, p[1].split(':')[1])
                    break
            else:
                points.append(['%.2f' % float(t), '%s:0.25' % a])
                points.sort(key=lambda p: float(p[0]))
        else:
            sys.exit('unknown change ' + change)
    body = '\n'.join('        %d: %s;' % (j, ', '.join(' '.join(p) for p in pts)) for j, pts in sorted(joints.items()))
    head = m.group(1).replace('<symmetric>', beside + '<symmetric>') if beside else m.group(1)
    return motions[:m.start(1)] + head + '\n' + body + '\n    ' + motions[m.end(2):]


def play(logs, name, rigset, runs, motions=MOTIONS):
    trial, spot = rigset.split()[:2]
    label = '%s-%s-%s' % (name, trial, spot.replace(',', '_'))
    folder = os.path.join(logs, label)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, 'motions.xml')
    with open(path, 'w') as f:
        f.write(variant(gs.read_text(motions), name))
    conf = gs.trial_conf(trial, 3, os.path.join(gs.CONF, 'getup.xml'), gs.read_text(path), folder)
    args = ['taskset', '-c', '2,3', 'build-lto/tools/vorntrial', '-n', str(runs), '--conf', conf, '--logs',
            folder + '/runs']
    if spot != '-':
        args += ['--pair', spot]
    with open(folder + '.out', 'w') as out:
        subprocess.run(args + [gs.trial_played(trial)], stdout=out, stderr=subprocess.STDOUT, cwd=gs.ROOT)


def first_back(err):
    """How the first back round ended: 'fold R' (handed over turning R deg/s) or 'back F' (sat back, lowest
    forward axis F)."""
    rounds = [m for m in (ROUND.search(line) for line in open(err, errors='replace')) if m]
    for i, m in enumerate(rounds[:-1]):
        if m.group(2) == 'back':
            nxt = rounds[i + 1]
            if nxt.group(2) == 'front':
                return 'fold %s' % nxt.group(4)
            return 'back %s' % nxt.group(5)
    return '-'


def fold_rounds(err):
    """[(turn rate, stood)] of the front rounds from the back get-up's fold: stood where no round
    followed."""
    rounds = [m for m in (ROUND.search(line) for line in open(err, errors='replace')) if m]
    return [(float(m.group(4)), i == len(rounds) - 1) for i, m in enumerate(rounds)
            if m.group(2) == 'front' and m.group(3) == 'from-back']


def tally(logs):
    for out in sorted(glob.glob(os.path.join(logs, '*.out'))):
        folder = out[:-4]
        rows = []
        for line in open(out):
            m = RUN.search(line)
            if m:
                run, ok, t = int(m.group(1)), m.group(2) == '1', m.group(3)
                errs = glob.glob(os.path.join(folder, 'runs', '*-%d' % run, '*-1.err'))
                rows.append((float(t) if ok and t else None, first_back(errs[0]) if errs else '-',
                             fold_rounds(errs[0]) if errs else []))
        times = sorted(t for t, _, _ in rows if t is not None)
        folds = [f for _, _, fs in rows for f in fs]
        bands = []
        for low, high in ((0, 400), (400, 580), (580, 700), (700, 2000)):
            band = [ok for rate, ok in folds if low <= rate < high]
            bands.append('%d-%d: %d/%d' % (low, high, sum(band), len(band)))
        med = (times[(len(times) - 1) // 2] + times[len(times) // 2]) / 2 if times else float('nan')
        handed = sum(k.startswith('fold') for _, k, _ in rows)
        print('%-40s %d/%d up, %.2f / %.2f / %.2f s, %d within 5 s, %d first; first back round handed over %d;'
              ' folds stood by deg/s %s' % (os.path.basename(folder), len(times), len(rows), times[0] if times else float('nan'), med,
                 times[-1] if times else float('nan'), sum(t <= 5 for t in times), sum(t < 3 for t in times),
                 handed, ', '.join(bands)))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('sets', nargs='*')
    parser.add_argument('--logs', required=True)
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--variants', default='main')
    parser.add_argument('--tally', action='store_true')
    parser.add_argument('--motions', default=MOTIONS)
    args = parser.parse_args()
    if not args.tally:
        jobs = [(v, s) for v in args.variants.split(',') for s in args.sets]
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            list(pool.map(lambda j: play(args.logs, j[0], j[1], args.runs, args.motions), jobs))
    tally(args.logs)


if __name__ == '__main__':
    main()
