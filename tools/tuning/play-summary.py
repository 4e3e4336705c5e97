#!/usr/bin/env python3
"""Sums up the play logs the match trial writes with --logs (DIR/match-N/play.txt).

    tools/tuning/play-summary.py [--side Left] LOGDIR/match-1/play.txt [...]

Per file: goals of each side, the side's kicks (runs of the ball of 1 m or more that began with one
of its robots nearest) with their distances, the seconds from one of its kicks to the next within a
spell of play (the time at the ball and the walk to it), the seconds from each drop of the ball or
play-on to the side's first kick, and the goal kicks their shots gave away (wide of the goal).
"""
import re
import statistics
import sys

MODE = re.compile(r"\s*(?P<at>[\d.]+) s\s+game\s+[\d.]+ s\s+(?P<mode>\S+)\s+(?P<left>\d+):(?P<right>\d+)")
RUN = re.compile(r"\s*(?P<at>[\d.]+) s\s+ball .*?\s(?P<dist>[\d.]+) m in [\d.]+ s\s+nearest (?P<side>\w+)\s+(?P<unum>\d+)")
KICK_METRES = 1.0


def spread(values):
    if not values:
        return "-"
    return "%.2f / %.2f / %.2f (%d)" % (min(values), statistics.median(values), max(values), len(values))


def summarise(path, side):
    kicks, gaps, firsts, wide = [], [], [], 0
    last_kick = None
    spell_start = None
    score = (0, 0)
    with open(path) as log:
        for line in log:
            mode = MODE.match(line)
            if mode:
                name = mode["mode"]
                score = (int(mode["left"]), int(mode["right"]))
                if name == "PlayOn":
                    spell_start, last_kick = float(mode["at"]), None
                else:
                    spell_start, last_kick = None, None
                if name == "goal_kick_" + ("right" if side == "Left" else "left"):
                    wide += 1
                continue
            run = RUN.match(line)
            if not run or run["side"] != side or float(run["dist"]) < KICK_METRES:
                continue
            at = float(run["at"])
            kicks.append(float(run["dist"]))
            if last_kick is not None:
                gaps.append(at - last_kick)
            elif spell_start is not None:
                firsts.append(at - spell_start)
            last_kick = at
    print(path)
    print("  score %d:%d; goal kicks given away %d" % (score[0], score[1], wide))
    print("  kicks (m)                  min / median / max (count): " + spread(kicks))
    print("  kick to next kick (s)      " + spread(gaps))
    print("  play-on to first kick (s)  " + spread(firsts))


def main(argv):
    side = "Left"
    if len(argv) > 2 and argv[1] == "--side":
        side = argv[2]
        argv = argv[:1] + argv[3:]
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    for path in argv[1:]:
        summarise(path, side)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
