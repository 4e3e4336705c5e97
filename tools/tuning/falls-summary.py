#!/usr/bin/env python3
"""Sums up the fall logs the match trial writes with --logs (DIR/match-N/falls.txt).

    tools/tuning/falls-summary.py LOGDIR/match-1/falls.txt [...]

Counts the falls by what was around them and how they ended: near the ball (within 1 m), another
robot within 0.7 m, walking sideways or backwards (more than 60 degrees off the facing), turning
faster than 40 degrees a second, how the robot lay, and whether it got up (and how fast). A fall
within a second of the same player's last get-up ended counts as falling again at once: the get-up
left the robot unstable, whatever the fall's other circumstances. Then each fall once, by the first
of these causes that fits it; the falls per side in play and within 2 s of a get-up (those belong to
the get-up and its hand-over to play), the falls in play by robot type; the players with most falls
(summed over the files) close the summary.
"""
import collections
import os
import re
import statistics
import sys

LINE = re.compile(
    r"\s*(?P<at>[\d.]+) s\s+(?P<side>\w+)\s+(?P<unum>\d+)\s+type (?P<type>\d)\s+at \(\s*(?P<x>[-\d.]+),\s*(?P<y>[-\d.]+)\)"
    r"\s+ball\s+(?P<ball>[\d.]+) m\s+nearest robot\s+(?P<near>[\d.inf]+) m \((?P<who>[\w-]+)\)"
    r"\s+speed\s+(?P<speed>[\d.]+) m/s\s+walking\s+(?P<walk>[-+\d]+) deg\s+turning\s+(?P<turn>[-+\d]+) deg/s"
    r"\s+on its (?P<lying>\w+), (?P<end>up|moved|still down) after (?P<down>[\d.]+) s")


def slow_falls(folder, limit):
    """The falls of DIR/match-N's falls.txt that took over LIMIT seconds to get up or never did."""
    with open(os.path.join(folder, 'falls.txt')) as log:
        falls = [m.groupdict() for m in map(LINE.match, log) if m]
    return [f for f in falls if f['end'] != 'up' or float(f['down']) > limit]


def main(paths):
    falls = []
    by_file = {}
    for path in paths:
        by_file[path] = []
        with open(path) as log:
            for line in log:
                match = LINE.match(line)
                if match:
                    falls.append(match.groupdict())
                    by_file[path].append(falls[-1])
    if not falls:
        print("no falls")
        return
    count = len(falls)

    def share(name, test):
        n = sum(1 for fall in falls if test(fall))
        print(f"{name:42s} {n:3d} of {count}")

    share("within 1 m of the ball", lambda f: float(f["ball"]) < 1)
    share("another robot within 0.7 m", lambda f: float(f["near"]) < 0.7)
    share("walking sideways or backwards (> 60 deg)", lambda f: abs(int(f["walk"])) > 60 and float(f["speed"]) > 0.05)
    share("turning faster than 40 deg/s", lambda f: abs(int(f["turn"])) > 40)
    share("far from ball and robots (> 2 m)", lambda f: float(f["ball"]) > 2 and float(f["near"]) > 2)
    for lying in ("front", "back", "side"):
        share(f"lay on its {lying}", lambda f, l=lying: f["lying"] == l)
        share(f"  ... and got up", lambda f, l=lying: f["lying"] == l and f["end"] == "up")
    ups = [float(f["down"]) for f in falls if f["end"] == "up"]
    if ups:
        print(f"up after (s): min {min(ups):.2f}  median {statistics.median(ups):.2f}  max {max(ups):.2f}")
    share("up within 5 s", lambda f: f["end"] == "up" and float(f["down"]) <= 5)

    # Each file is one match: a player's falls there are in time order.
    again = 0
    for path_falls in by_file.values():
        last_up = {}
        for fall in path_falls:
            who = (fall["side"], fall["unum"])
            at = float(fall["at"])
            fall["again"] = who in last_up and 0 <= at - last_up[who] <= 1
            fall["after_getup"] = who in last_up and 0 <= at - last_up[who] <= 2
            again += fall["again"]
            if fall["end"] == "up":
                last_up[who] = at + float(fall["down"])
            else:
                last_up.pop(who, None)
    print(f"{'down again within 1 s of getting up':42s} {again:3d} of {count}")

    # The shares above overlap; here each fall counts once, under the first of these that fits.
    # A fall right after a get-up is the get-up's; the movement in the last half second before a
    # fall includes the fall itself, so a robot that went down close to another is put there first.
    causes = [
        ("down again within 1 s of getting up", lambda f: f["again"]),
        ("another robot within 0.7 m", lambda f: float(f["near"]) < 0.7),
        ("turning faster than 40 deg/s", lambda f: abs(int(f["turn"])) > 40),
        ("walking sideways or backwards", lambda f: abs(int(f["walk"])) > 60 and float(f["speed"]) > 0.05),
        ("none of these", lambda f: True),
    ]
    first = collections.Counter()
    for fall in falls:
        first[next(name for name, test in causes if test(fall))] += 1
    print("by first cause: " + ", ".join(f"{name} {first[name]}" for name, _ in causes))

    sides = sorted({f["side"] for f in falls})
    print("in play / within 2 s of a get-up: " + ", ".join(
        f"{side} {sum(1 for f in falls if f['side'] == side and not f['after_getup'])}"
        f" / {sum(1 for f in falls if f['side'] == side and f['after_getup'])}" for side in sides))
    types = collections.Counter(f["type"] for f in falls if not f["after_getup"])
    print("in play by robot type: " + ", ".join(f"type {kind} {types[kind]}" for kind in sorted(types)))

    players = collections.Counter((f["side"], f["unum"], f["type"]) for f in falls)
    print("most falls: " + ", ".join(f"{side} {unum} (type {kind}) {n}"
                                      for (side, unum, kind), n in players.most_common(5)))


if __name__ == "__main__":
    main(sys.argv[1:])
