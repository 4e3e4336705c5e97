#!/usr/bin/env python3
"""Tally the games' fall notes in the kick approach by how the walk went and by robot type.

Usage: kback_notes.py GAMEDIR... (each holding match-1/Vorn{Left,Right}-N.err)
A fall counts as in the approach when 0.2 s before it the walk was in kick mode under a shoot/clear/pass
behaviour (not getting up or looking round).
"""
import glob
import os
import re
import sys
from collections import Counter, defaultdict

SNAP = re.compile(
    r"t (?P<t>[\d.]+) (?P<beh>[^|]*?) \| (?P<mode>\w+) to (?P<dist>[\d.]+) m at (?P<at>[-+\d.]+) deg "
    r"face (?P<face>[-+\d.]+) deg speed (?P<speed>[-+\d.]+) forward (?P<fwd>[-+\d.]+) turn (?P<turn>[-+\d.]+) deg"
    r"(?: \| opponent (?P<opp>[\d.]+) m)?")
UP = re.compile(r"^fall note at ([\d.]+) s \(up ([-\d.]+)\)")


def shirt_type(n):
    return 0 if n <= 4 else 1 if n <= 7 else 2 if n <= 9 else 3


def way(s):
    # forward is the forward part of the step in full-speed units: its share of speed is the direction.
    v, f = float(s["speed"]), float(s["fwd"])
    r = f / v if v > 0.05 else 0
    if r >= 0.7:
        return "forward"
    if r <= -0.7:
        return "backward"
    if r <= -0.3:
        return "back-side"
    if r >= 0.3:
        return "fwd-side"
    return "sideways"


APPROACH = ("shoot", "clear", "pass")


def speed_bin(s):
    v = float(s["speed"])
    return "<0.4" if v < 0.4 else "0.4-0.7" if v < 0.7 else ">=0.7"


def turn_bin(s):
    return "turn>=10" if abs(float(s["turn"])) >= 10 else "turn<10"


def main(dirs):
    rows = []
    for d in dirs:
        for path in sorted(glob.glob(os.path.join(d, "match-1", "Vorn*.err"))):
            m = re.search(r"Vorn(Left|Right)-(\d+)\.err", path)
            shirt = int(m.group(2))
            for line in open(path, errors="replace"):
                u = UP.match(line)
                if not u:
                    continue
                snaps = [s.groupdict() for s in SNAP.finditer(line)]
                if len(snaps) != 3:
                    continue
                # Getting up or looking round after a fall leaves the walk's last numbers standing.
                if snaps[1]["mode"] != "kick" or not any(a in snaps[1]["beh"] for a in APPROACH):
                    continue
                rows.append((os.path.basename(d.rstrip("/")), m.group(1), shirt, float(u.group(1)), snaps))
    by = defaultdict(Counter)
    for g, side, shirt, t, snaps in rows:
        s = snaps[1]
        ty = shirt_type(shirt)
        by["type"][ty] += 1
        by["way 0.2 s before"][way(s)] += 1
        by["way x type"][(way(s), ty)] += 1
        by["way x speed (0.2 s before)"][(way(s), speed_bin(s))] += 1
        by["turn (0.2 s before)"][turn_bin(s)] += 1
        opp = min(float(x["opp"]) for x in snaps if x["opp"]) if any(x["opp"] for x in snaps) else 99
        near = "opponent<0.6m" if opp < 0.6 else "clear"
        by["opponent nearest over the three"][near] += 1
        by["way x opponent"][(way(s), near)] += 1
        by["type x opponent"][(ty, near)] += 1
        print(f"{g} {side} {shirt:2d} (type {ty}) {t:7.2f}  " + "  ||  ".join(
            f"{x['beh'].strip()[:12]:12s} {x['mode']} {float(x['dist']):.2f}m@{float(x['at']):+.0f} "
            f"v{float(x['speed']):.2f} f{float(x['fwd']):+.2f} t{float(x['turn']):+.1f} o{x['opp']}" for x in snaps))
    print(f"\n{len(rows)} falls in the kick approach")
    for k, c in by.items():
        print(f"{k}: " + ", ".join(f"{a}: {n}" for a, n in sorted(c.items(), key=lambda x: -x[1])))


if __name__ == "__main__":
    main(sys.argv[1:])
