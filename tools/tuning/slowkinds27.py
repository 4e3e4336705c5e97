#!/usr/bin/env python3
"""Sorts the slow falls of kept match logs by kind: robot type, how it lay, robot near, the round that failed.

    tools/tuning/slowkinds27.py LOGDIR [LOGDIR ...] [--limit SECONDS]

LOGDIR is a match trial's --logs folder (the one holding match-1/). A fall is slow when it took over
SECONDS (default 5) to get up or never did (falls.txt, as slow-getups.py picks them). Per slow fall,
the chain of the player's get-up rounds within the fall ("R" a round that ended upright) and the first
round that failed: a round followed by another round without getting up, or by a new round within
0.6 s of an "up" (a front round that passed upright and sat back). A back round ending upright and
followed by a front round from the fold, or a side round followed by a round from the roll, did its
job. Last, a table of the kinds with their counts and seconds down.
"""
import collections
import importlib.util
import os
import re
import statistics
import sys

_spec = importlib.util.spec_from_file_location(
    'falls_summary', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'falls-summary.py'))
_falls_summary = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_falls_summary)

ROUND = re.compile(r"game (?P<t>[\d.]+) s (?P<kind>front|back|side) round \d+, [\d.]+ s down, .*?front start "
                   r"(?P<start>[\w-]+), knees (?P<knees>-?\d+) deg, axes up: right (?P<right>\S+) forward "
                   r"(?P<fwd>\S+) up (?P<up>\S+), gyro (?P<gyro>\d+) deg/s")
UP = re.compile(r"game (?P<t>[\d.]+) s up after \d+ rounds in (?P<took>[\d.]+) s")
NEAR = 0.7  # metres: another robot near the fall


def lying(ev):
    """How the body lay as a round began."""
    right, fwd = float(ev['right']), float(ev['fwd'])
    if abs(right) > max(abs(fwd), 0.6):
        return 'side'
    if fwd < -0.6:
        return 'front' if float(ev['up']) > -0.3 else 'head down'
    if fwd > 0.6:
        return 'back'
    return 'open'


def events(err_path, start, end):
    out = []
    with open(err_path) as err:
        for line in err:
            if '(GetUp)' not in line:
                continue
            m = ROUND.search(line)
            if m and start <= float(m['t']) <= end:
                out.append(dict(m.groupdict(), ev='round'))
                continue
            m = UP.search(line)
            if m and start <= float(m['t']) <= end:
                out.append(dict(m.groupdict(), ev='up'))
    return out


def first_failure(evs):
    """(index of the failed round, what came next) or (None, why)."""
    for i, ev in enumerate(evs):
        if ev['ev'] != 'round':
            continue
        nxt = evs[i + 1] if i + 1 < len(evs) else None
        if nxt is None:
            return i, 'cut short (referee or game end)', ''
        if nxt['ev'] == 'round':
            if ev['kind'] == 'side' and nxt['start'] == 'from-roll':
                continue  # the roll did its job
            return i, f"then on its {lying(nxt)}", f"no upright, next round knees {nxt['knees']}"
        after = evs[i + 2] if i + 2 < len(evs) else None
        if after is None:
            return None, 'up', ''
        gap = float(after['t']) - float(nxt['t'])
        if ev['kind'] == 'back' and after['kind'] == 'front' and after['start'] == 'from-back':
            continue  # the fold came over
        if ev['kind'] == 'side' and after['start'] == 'from-roll':
            continue
        return i, f"then on its {lying(after)}", f"upright and down again {gap:.2f} s later"
    return None, 'no failed round', ''


def describe(ev):
    return f"{ev['kind']} round ({ev['start']}, on its {lying(ev)}, knees {ev['knees']}, {ev['gyro']} deg/s)"


def main(argv):
    limit = 5.0
    if '--limit' in argv:
        k = argv.index('--limit')
        limit = float(argv[k + 1])
        del argv[k:k + 2]
    if not argv:
        sys.exit(__doc__)
    kinds = collections.defaultdict(list)
    for logdir in argv:
        folder = os.path.join(logdir, 'match-1')
        for fall in _falls_summary.slow_falls(folder, limit):
            at, down = float(fall['at']), float(fall['down'])
            evs = events(os.path.join(folder, f"Vorn{fall['side']}-{fall['unum']}.err"), at - 0.4, at + down)
            near = float(fall['near']) < NEAR
            chain = ' '.join(e['kind'][0].upper() + ('' if e['start'] in ('fall', 'again') else
                                                     '/' + e['start'].replace('from-', ''))
                             if e['ev'] == 'round' else 'R' for e in evs)
            i, how, detail = first_failure(evs)
            failed = describe(evs[i]) if i is not None else '-'
            print(f"{os.path.basename(logdir.rstrip('/'))} {fall['side']} {fall['unum']} type {fall['type']} "
                  f"at {at:.2f} s on its {fall['lying']}, robot {fall['near']} m, {fall['end']} after {down:.2f} s")
            print(f"    rounds: {chain}")
            print(f"    failed: {failed} {how}; {detail}")
            where = 'near' if near else 'clear'
            if i is not None:
                ev = evs[i]
                bent = 'bent' if int(ev['knees']) < -20 else 'straight'
                key = (fall['type'], fall['lying'], where, f"{ev['kind']} ({ev['start']}, knees {bent})", how)
            else:
                key = (fall['type'], fall['lying'], where, '-', how)
            kinds[key].append(down)
    print(f"\n| type | lay | robot < {NEAR} m | failed round | then | falls | down min / median / max |")
    print("|---|---|---|---|---|---|---|")
    for key, downs in sorted(kinds.items(), key=lambda kv: (-len(kv[1]), kv[0])):
        print(f"| {' | '.join(key)} | {len(downs)} | {min(downs):.2f} / {statistics.median(downs):.2f} / "
              f"{max(downs):.2f} s |")


if __name__ == '__main__':
    main(sys.argv[1:])
