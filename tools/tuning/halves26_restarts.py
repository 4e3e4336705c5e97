#!/usr/bin/env python3
"""Halves against the standing team (vorntrial match --logs DIR): per run the score, each goal's time,
the side's falls (those with an opponent within 0.6 m apart, and how many were up within 5 s and
under 3 s), the standing team's falls, and where the
first kick after every drop of the ball came to rest, with the nearest standing opponent then.

    tools/tuning/halves26_restarts.py DIR/match-1 [...]
"""
import re
import statistics
import sys

MODE = re.compile(r'^\s*([\d.]+) s\s+game\s+[\d.]+ s\s+(\S+)\s+(\d+):(\d+)')
RUN = re.compile(r'^\s*([\d.]+) s\s+ball \(\s*([-\d.]+),\s*([-\d.]+)\) -> \(\s*([-\d.]+),\s*([-\d.]+)\)')
AT = re.compile(r'^\s*([\d.]+) s\s+ball at .*near it:(.*)$')
NEAR = re.compile(r'(Left|Right)\s+(\d+)\s+([\d.]+) m')
FALL = re.compile(r'^\s*([\d.]+) s\s+(Left|Right)\s+(\d+).*nearest robot\s+([\d.]+) m \((\w[\w-]*)\).*?, (.*?)\s+\[')


def summarise(folder):
    goals, restarts, mode = [], [], None
    waiting = False
    lines = open(folder + '/play.txt').read().splitlines()
    for i, line in enumerate(lines):
        m = MODE.match(line)
        if m:
            if m.group(2).startswith('Goal_'):
                goals.append(float(m.group(1)))
            waiting = m.group(2) == 'PlayOn' and mode is not None and mode.startswith('KickOff')
            mode = m.group(2)
            continue
        r = RUN.match(line)
        if r and waiting:
            waiting = False
            rest = (float(r.group(4)), float(r.group(5)))
            near = '-'
            # The first listing of the robots by the ball after it came to rest.
            for later in lines[i + 1:i + 4]:
                a = AT.match(later)
                if a:
                    opp = [(float(d), f'R{u}') for s, u, d in NEAR.findall(a.group(2)) if s == 'Right']
                    near = '%s %.2f m' % (min(opp)[1], min(opp)[0]) if opp else 'none within 4 m'
                    break
            restarts.append(('%.0f s -> (%.2f, %.2f) %s' % (float(r.group(1)), rest[0], rest[1], near),
                             min(opp)[0] if near.startswith('R') else 9))
    falls, ups = {'Left': [], 'Right': []}, []
    for line in open(folder + '/falls.txt'):
        f = FALL.match(line)
        if f:
            falls[f.group(2)].append((float(f.group(1)), int(f.group(3)), float(f.group(4)), f.group(5)))
            up = re.search(r'up after ([\d.]+) s', f.group(6))
            if f.group(2) == 'Left':
                ups.append(float(up.group(1)) if up else 99)
    score = mode and [l for l in lines if MODE.match(l)][-1].split()[-1]
    close = [x for x in falls['Left'] if x[3] == 'opponent' and x[2] < 0.6]
    print(f'{folder}: {score}  goals at {", ".join("%.0f" % g for g in goals)}')
    print(f'  falls Left {len(falls["Left"])} (by an opponent {len(close)}: '
          f'{", ".join("%.0f s L%d" % (t, u) for t, u, _, _ in close)})  Right {len(falls["Right"])}')
    for r, _ in restarts:
        print('  first kick after the drop: ' + r)
    return (len(goals), len(falls['Left']), len(falls['Right']), len(close),
            sum(1 for _, d in restarts if d < 0.7), len(restarts), ups)


def spread(values):
    return '%g / %g / %g' % (min(values), statistics.median(values), max(values))


rows = [summarise(d.rstrip('/')) for d in sys.argv[1:]]
if rows:
    print('runs %d: goals %s; falls Left %s (by an opponent %s); falls Right %s; first kicks stopped '
          'within 0.7 m of an opponent %d of %d' % (
              len(rows), spread([r[0] for r in rows]), spread([r[1] for r in rows]),
              spread([r[3] for r in rows]), spread([r[2] for r in rows]), sum(r[4] for r in rows),
              sum(r[5] for r in rows)))
    ups = [u for r in rows for u in r[6]]
    print('side\'s falls up within 5 s %d of %d, under 3 s %d' % (
        sum(1 for u in ups if u <= 5), len(ups), sum(1 for u in ups if u < 3)))
