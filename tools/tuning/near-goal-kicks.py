#!/usr/bin/env python3
"""Where attacks end: sums up the play logs the match trial writes with --logs (DIR/match-N/play.txt).

    tools/tuning/near-goal-kicks.py LOGDIR/match-1/play.txt [...]

Per file: the seconds the ball lay in play in each third of the field (from the 5-s samples), the play
modes other than play-on with the score, the kicks (runs of the ball of 1 m or more) and their median
length, and every kick that began within 9 m of the goal its side attacks (Left attacks x > 0) with the
ball's distance from that goal midpoint before and after.
"""
import math
import re
import statistics
import sys

RUN = re.compile(r"\s*([\d.]+) s\s+ball \(\s*([-\d.]+),\s*([-\d.]+)\) -> \(\s*([-\d.]+),\s*([-\d.]+)\)\s+([\d.]+) m in "
                 r"[\d.]+ s\s+nearest (\w+)\s+(\d+) type (\d)")
AT = re.compile(r"\s*([\d.]+) s\s+ball at \(\s*([-\d.]+),\s*([-\d.]+)\)")
MODE = re.compile(r"\s*([\d.]+) s\s+game\s+[\d.]+ s\s+(\S+)\s+(\d+):(\d+)")
HALF_LENGTH = 15.0
NEAR = 9.0


def summarise(path):
    thirds = {"x < -5": 0, "middle": 0, "x > 5": 0}
    mode, modes, kicks = None, [], []
    for line in open(path):
        m = MODE.match(line)
        if m:
            mode = m.group(2)
            if mode not in ("PlayOn", "BeforeKickOff"):
                modes.append("%.0f s %s %s:%s" % (float(m.group(1)), mode, m.group(3), m.group(4)))
            continue
        m = AT.match(line)
        if m:
            if mode == "PlayOn":
                x = float(m.group(2))
                thirds["x < -5" if x < -5 else "x > 5" if x > 5 else "middle"] += 5
            continue
        m = RUN.match(line)
        if m and float(m.group(6)) >= 1:
            kicks.append(m.groups())
    print(path)
    print("  ball in play by third (s):", ", ".join("%s %d" % kv for kv in thirds.items()))
    print("  modes:", "; ".join(modes))
    print("  kicks: %d, median %.2f m" % (len(kicks), statistics.median(float(k[5]) for k in kicks) if kicks else 0))
    for t, x0, y0, x1, y1, dist, side, shirt, body in kicks:
        goal_x = HALF_LENGTH if side == "Left" else -HALF_LENGTH
        before = math.hypot(goal_x - float(x0), float(y0))
        after = math.hypot(goal_x - float(x1), float(y1))
        if before < NEAR:
            print("  %7.2f s  %-5s %2s type %s  (%6.2f, %5.2f) -> (%6.2f, %5.2f)  %.2f m  from goal %.1f -> %.1f m"
                  % (float(t), side, shirt, body, float(x0), float(y0), float(x1), float(y1), float(dist), before, after))


for p in sys.argv[1:]:
    summarise(p)
