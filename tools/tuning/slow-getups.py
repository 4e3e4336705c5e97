#!/usr/bin/env python3
"""The get-up rounds of every slow fall of a match (kept with --logs), from the players' (GetUp) lines.

    tools/tuning/slow-getups.py LOGDIR/match-1 [SECONDS]

Per fall that took over SECONDS (default 5) to get up, or never did: the fall's line of falls.txt in
short, then the player's (GetUp) lines from a second before the fall to a second and a half after it
ended. Last, the time down of the falls (min / median / max), how many were up within SECONDS, and
the back rounds that began within a second of a back round whose fold had come over the hips (lowest
forward axis below 0) and sat back, with the seconds the body had been down when they began.
"""
import importlib.util
import os
import re
import statistics
import sys

# The fall lines as falls-summary.py reads them.
_spec = importlib.util.spec_from_file_location(
    'falls_summary', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'falls-summary.py'))
_falls_summary = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_falls_summary)
FALL = _falls_summary.LINE
GAME = re.compile(r"game ([\d.]+) s")
SAT_BACK = re.compile(r" back round \d+, ([\d.]+) s down.*front start from-back.*lowest forward axis (-[\d.]+) at")


def main(folder, limit):
    falls = []
    with open(os.path.join(folder, 'falls.txt')) as log:
        falls = [m.groupdict() for m in map(FALL.match, log) if m]
    for fall in _falls_summary.slow_falls(folder, limit):
        at, down = float(fall['at']), float(fall['down'])
        print(f"== {fall['side']} {fall['unum']} type {fall['type']} at {at:.2f} s, nearest robot {fall['near']} m "
              f"({fall['who']}), {fall['end']} after {down:.2f} s")
        with open(os.path.join(folder, f"Vorn{fall['side']}-{fall['unum']}.err")) as err:
            for line in err:
                game = GAME.search(line)
                if '(GetUp)' in line and game and at - 1 <= float(game.group(1)) <= at + down + 1.5:
                    print('   ', line.split('(GetUp) ', 1)[1].rstrip())
    if not falls:
        print("no falls")
        return
    downs = [float(f['down']) for f in falls]
    up = sum(1 for f in falls if f['end'] == 'up' and float(f['down']) <= limit)
    print(f"{len(falls)} falls, time down {min(downs):.2f} / {statistics.median(downs):.2f} / {max(downs):.2f} s, "
          f"{up} up within {limit:g} s")
    downs_after_sat_back = []
    for name in sorted(os.listdir(folder)):
        if name.endswith('.err'):
            with open(os.path.join(folder, name)) as err:
                downs_after_sat_back += [float(m.group(1)) for m in map(SAT_BACK.search, err) if m]
    print(f"back rounds after a fold that sat back: {len(downs_after_sat_back)}, begun after "
          + ", ".join(f"{d:.2f}" for d in downs_after_sat_back) + " s down")


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 5.0)
