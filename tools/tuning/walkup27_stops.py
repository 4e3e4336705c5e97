#!/usr/bin/env python3
"""Halves against the standing team (vorntrial match --logs DIR): per run the standing opponents that
fell (knocked over: they only stand), the stretches of play the ball lay still 20 s or more (where, who
was near at the start and the end), and each goal kick of theirs: how long after the referee dropped
the ball it was first kicked, and by whom. Sums the runs up.

    tools/tuning/walkup27_stops.py DIR/match-1 [...]
"""
import re
import statistics
import sys

MODE = re.compile(r'^\s*([\d.]+) s\s+game\s+[\d.]+ s\s+(\S+)\s+(\d+):(\d+)')
RUN = re.compile(r'^\s*([\d.]+) s\s+ball \(\s*([-\d.]+),\s*([-\d.]+)\) -> \(\s*([-\d.]+),\s*([-\d.]+)\)'
                 r'.*nearest (Left|Right)\s+(\d+)')
AT = re.compile(r'^\s*([\d.]+) s\s+ball at \(\s*([-\d.]+),\s*([-\d.]+)\); near it:(.*)$')
FALL = re.compile(r'^\s*([\d.]+) s\s+(Left|Right)\s+(\d+)\s+type \d\s+at \(\s*([-\d.]+),\s*([-\d.]+)\).*'
                  r'nearest robot\s+([\d.]+) m.*?(up|moved|still down)(?: after ([\d.]+) s)?')


def summarise(folder):
    lines = open(folder + '/play.txt').read().splitlines()
    mode, still, stops, kicks, drop = None, None, [], [], None
    for line in lines:
        m = MODE.match(line)
        if m:
            if mode == 'goal_kick_right' and m.group(2) == 'PlayOn':
                drop = float(m.group(1))
            mode = m.group(2)
            still = None
            continue
        r = RUN.match(line)
        if r:
            if still and float(r.group(1)) - still[0] >= 20:
                stops.append((still[0], float(r.group(1)), still[1], still[2], still[3]))
            still = None
            if drop is not None:
                kicks.append((drop, float(r.group(1)) - drop, '%s %s' % (r.group(6)[0], r.group(7))))
                drop = None
            continue
        a = AT.match(line)
        if a and mode == 'PlayOn':
            at = (float(a.group(2)), float(a.group(3)))
            if still is None or abs(at[0] - still[1][0]) > 0.1 or abs(at[1] - still[1][1]) > 0.1:
                still = [float(a.group(1)), at, a.group(4).strip(), '']
            else:
                still[3] = a.group(4).strip()
    knocked = []
    for line in open(folder + '/falls.txt'):
        f = FALL.match(line)
        if f and f.group(2) == 'Right':
            knocked.append('%.0f s R%s at (%.1f, %.1f) %s %s' % (
                float(f.group(1)), f.group(3), float(f.group(4)), float(f.group(5)), f.group(7),
                f.group(8) or ''))
    print(folder)
    for k in knocked:
        print('  opponent knocked over: ' + k)
    for t0, t1, at, first, last in stops:
        print('  ball still %.0f-%.0f s (%.0f s) at (%.1f, %.1f): %s | later: %s' % (
            t0, t1, t1 - t0, at[0], at[1], first, last))
    for t, wait, who in kicks:
        print('  goal kick dropped at %.0f s, first kicked %.1f s later by %s' % (t, wait, who))
    return len(knocked), sum(t1 - t0 for t0, t1, *_ in stops), [w for _, w, _ in kicks]


rows = [summarise(d.rstrip('/')) for d in sys.argv[1:]]
if rows:
    waits = [w for r in rows for w in r[2]]
    print('runs %d: standing opponents knocked over %d (per run %s); ball still 20 s or more: %.0f s in all'
          '; goal-kick drops %d, first kicked after %s s' % (
              len(rows), sum(r[0] for r in rows), ', '.join(str(r[0]) for r in rows),
              sum(r[1] for r in rows), len(waits),
              '%.1f / %.1f / %.1f' % (min(waits), statistics.median(waits), max(waits)) if waits else '-'))
