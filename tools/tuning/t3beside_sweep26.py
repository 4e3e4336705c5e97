#!/usr/bin/env python3
"""Type 3's front motion from the back get-up's fold, played as the body's own standup.front-fold-traj
in variants of standup.front-traj, on the back rigs alone or with a second robot beside (vorntrial
--pair); per run the fold's hand-over (turn rate, up axis) and how the run ended, so the variants can
be told apart on fast folds (the robot beside pushes the fold over faster) and slow ones.

Run from the repository root after building build-lto/ (two trial processes at once):

  tools/tuning/t3beside_sweep26.py --logs /tmp/sw --runs 10 --variants main,late0.04,arms-60 \\
      "getup-back 0,0.35" "getup-back 0,-0.35" "getup-back -"
  tools/tuning/t3beside_sweep26.py --logs /tmp/sw --tally   # only the figures of the sets played

A variant: "main" (no fold motion of its own: standup.front-traj plays) or "+"-joined changes of
standup.front-traj: lateS (key frames after the first S seconds later), slowF (key times up to the
rise times F), hipsD (hip pitch D degrees more from the tuck on), armsA (shoulders at A at the first
key after 0), tucked (standup.front-tuckedfold-traj). Every variant plays without the body's
standup.front-fastfold-traj (main: the motions before it). --fast R: the rate, deg/s, above which a
fold counts fast.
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
FOLD = re.compile(r'front round 1, .* from-back, knees (\S+) deg, axes up: right (\S+) forward (\S+) up (\S+), '
                  r'gyro (\S+) deg/s')
RUN = re.compile(r' run (\d+)/\d+ +success (\d)(?:.* time ([0-9.]+) s)?')


def motion_text(motions, ident):
    m = re.search(r'<motion id="%s">.*?</motion>' % re.escape(ident), motions, re.S)
    return m.group(0)


def parse(text):
    joints = {}
    body = re.search(r'<trajectories>(.*)</trajectories>', text, re.S).group(1)
    for entry in body.split(';'):
        entry = entry.strip()
        if not entry:
            continue
        joint, points = entry.split(':', 1)
        joints[int(joint)] = [p.split() for p in points.split(',')]
    return joints


def render(joints, ident):
    lines = []
    for joint, points in sorted(joints.items()):
        lines.append('        %d: %s;' % (joint, ', '.join(' '.join(p) for p in points)))
    return ('<motion id="%s">\n    <symmetric>1</symmetric>\n    <trajectories>\n%s\n    </trajectories>\n'
            '  </motion>' % (ident, '\n'.join(lines)))


def variant(motions, name):
    """The fold motion's text for `name`, None for main."""
    if name == 'main':
        return None
    base = 'standup.front-tuckedfold-traj' if 'tucked' in name.split('+') else 'standup.front-traj'
    joints = parse(motion_text(motions, base))
    for change in name.split('+'):
        kind, value = re.match(r'([a-z]+)(-?[0-9.]*)$', change).groups()
        if kind == 'tucked':
            continue
        value = float(value)
        for joint, points in joints.items():
            if joint == 22:
                if kind == 'late':
                    points[0][0] = '%.2f' % (float(points[0][0]) + value)
                continue
            for i, p in enumerate(points):
                t, rest = float(p[0]), p[1].split(':')
                if kind == 'late' and t > 0:
                    p[0] = '%.2f' % (t + value)
                elif kind == 'slow' and t > 0 and t < 1.0:
                    p[0] = '%.2f' % (t * value)
                elif kind == 'hips' and joint == 3 and t >= 0.3 and t < 1.0:
                    p[1] = '%g:%s' % (float(rest[0]) + value, rest[1])
                elif kind == 'arms' and joint == 14 and i == 1:
                    p[1] = '%g:%s' % (value, rest[1])
    return render(joints, 'standup.front-fold-traj')


def motions_file(name, folder):
    motions = gs.read_text(MOTIONS)
    # Every fold plays the variant: without the body's motion after a fast fold.
    motions = re.sub(r'\s*<motion id="standup.front-fastfold-traj">.*?</motion>', '', motions, flags=re.S)
    fold = variant(motions, name)
    if fold:
        motions = motions.replace('<!-- Keep this comment', '  ' + fold + '\n  <!-- Keep this comment')
    path = os.path.join(folder, 'motions-%s.xml' % name)
    with open(path, 'w') as f:
        f.write(motions)
    return path


def play(logs, name, rigset, runs):
    trial, spot = rigset.split()[:2]
    label = '%s-%s-%s' % (name, trial, spot.replace(',', '_'))
    folder = os.path.join(logs, label)
    os.makedirs(folder, exist_ok=True)
    conf = gs.trial_conf(trial, 3, os.path.join(gs.CONF, 'getup.xml'), gs.read_text(motions_file(name, folder)),
                         folder)
    args = ['build-lto/tools/vorntrial', '-n', str(runs), '--conf', conf, '--logs', folder + '/runs']
    if spot != '-':
        args += ['--pair', spot]
    with open(folder + '.out', 'w') as out:
        subprocess.run(args + [gs.trial_played(trial)], stdout=out, stderr=subprocess.STDOUT, cwd=gs.ROOT)


def tally(logs, fast):
    for out in sorted(glob.glob(os.path.join(logs, '*.out'))):
        folder = out[:-4]
        rows = []
        for line in open(out):
            m = RUN.search(line)
            if not m:
                continue
            run, ok, t = int(m.group(1)), m.group(2) == '1', m.group(3)
            t = float(t) if ok and t else None
            fold = None
            for err in glob.glob(os.path.join(folder, 'runs', '*-%d' % run, '*-1.err')):
                for l in open(err, errors='replace'):
                    f = FOLD.search(l)
                    if f:
                        fold = (float(f.group(5)), float(f.group(4)))
                        break
            rows.append((t, fold))
        times = sorted(t for t, _ in rows if t is not None)
        med = (times[(len(times) - 1) // 2] + times[len(times) // 2]) / 2 if times else float('nan')
        kinds = {}
        for t, fold in rows:
            kind = 'none' if fold is None else 'fast' if fold[0] >= fast else 'slow'
            k = kinds.setdefault(kind, [0, 0])
            k[0] += 1
            k[1] += t is not None and t < 3
        print('%-44s %d/%d up, %.2f / %.2f / %.2f s, %d within 5 s, %d first; folds %s' % (
            os.path.basename(folder), len(times), len(rows), times[0] if times else float('nan'), med,
            times[-1] if times else float('nan'), sum(t <= 5 for t in times), sum(t < 3 for t in times),
            ', '.join('%s %d (%d first)' % (k, v[0], v[1]) for k, v in sorted(kinds.items()))))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('sets', nargs='*')
    parser.add_argument('--logs', required=True)
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--variants', default='main')
    parser.add_argument('--fast', type=float, default=560)
    parser.add_argument('--tally', action='store_true')
    args = parser.parse_args()
    if not args.tally:
        jobs = [(v, s) for v in args.variants.split(',') for s in args.sets]
        with concurrent.futures.ThreadPoolExecutor(2) as pool:
            list(pool.map(lambda j: play(args.logs, j[0], j[1], args.runs), jobs))
    tally(args.logs, args.fast)


if __name__ == '__main__':
    main()
