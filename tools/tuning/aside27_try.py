#!/usr/bin/env python3
"""Tries changes to type 1's back motion (standup.backtraj in conf/motions-type1.xml) that need not be
the same on both sides, e.g. a fold turned aside past a robot lying ahead. Each candidate is a name and
a list of offsets JOINT:FROM:TO:DEGREES (joint numbers as in the motion, right side 8-13 and 18-21
given on their own): the joint's key points after FROM up to TO get DEGREES more (key points are added
at FROM and TO where the joint has none), so it eases in from FROM and back after TO; shift:AFTER:BY
moves every key point after AFTER (and the end) by BY seconds. The motion is
written out with both sides in full. Two candidates play at a time; each set then tallies the front
rounds from the fold (t1chain_folds.py).

Run from the repository root after building vorntrial and vornagent (build-lto/), pinned to two cores:

  taskset -c 4,5 tools/tuning/aside27_try.py --runs 10 --logs /tmp/a27 "main" "yaw 2:1.03:1.98:15 8:1.03:1.98:-15"

--spot - plays alone; --conf names the rig (conf/trials).
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

MOTION = 'standup.backtraj'
# Left joint, right joint, sign of the mirror (the motion's symmetric reading).
MIRRORS = [(2, 8, 1), (3, 9, 1), (4, 10, -1), (5, 11, 1), (6, 12, 1), (7, 13, 1), (14, 18, 1), (15, 19, -1),
           (16, 20, 1), (17, 21, -1)]


def both_sides(joints):
    full = {j: [list(p) for p in pts] for j, pts in joints.items()}
    for left, right, sign in MIRRORS:
        if left in joints and right not in joints:
            full[right] = [[t, sign * a, g] for t, a, g in joints[left]]
    return full


def angle_at(points, time):
    if not points:
        return 0.0, 0.25
    if time <= points[0][0]:
        return points[0][1], points[0][2]
    for (t0, a0, _), (t1, a1, g1) in zip(points, points[1:]):
        if t0 <= time <= t1:
            return a0 + (a1 - a0) * (time - t0) / (t1 - t0) if t1 > t0 else a1, g1
    return points[-1][1], points[-1][2]


def with_offset(points, start, end, degrees, length):
    # A joint without key points is held at 0.
    points = [list(p) for p in points] or [[0.0, 0.0, 0.25], [length, 0.0, 0.25]]
    for at in (start, end):
        if not any(abs(p[0] - at) < 1e-6 for p in points):
            angle, gain = angle_at(points, at)
            points.append([at, angle, gain])
    points.sort(key=lambda p: p[0])
    for p in points:
        if start + 1e-6 < p[0] <= end + 1e-6:
            p[1] += degrees
    return points


def candidate(base, end, spec):
    fields = spec.split()
    joints = both_sides(base)
    for offset in fields[1:]:
        if offset.startswith('shift:'):
            _, after, by = offset.split(':')
            joints, end = gs.shifted(joints, end, float(after), float(by))
            continue
        joint, start, stop, degrees = offset.split(':')
        joints[int(joint)] = with_offset(joints.get(int(joint), []), float(start), float(stop), float(degrees), end)
    return fields[0], joints, end


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    gs.pair_rig_arguments(parser, 10)
    args = parser.parse_args()
    own = gs.read_text(gs.motions_path(1))
    found = gs.own_motion_pattern(MOTION).search(own)
    base, end = gs.parse_motion(found.group(2))
    folder = tempfile.mkdtemp(prefix='aside27-')
    extra = ['--pair', args.spot] if args.spot != '-' else []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = {}
        for spec in args.candidates:
            name, joints, length = candidate(base, end, spec)
            motions = own if name == 'main' else gs.with_own_motion(own, MOTION, joints, length)
            jobs[name] = gs.submit_on_rig(pool, args, folder, name, motions, extra)
        for name, (logs, job) in jobs.items():
            runs = job.result()
            times = sorted(r[1] for r in runs if r[0] and r[1] is not None)
            print('== %s (%s %s): up %d/%d, %s, within 5 s %d, first %d' % (
                name, args.conf, args.spot, len(times), len(runs),
                '%.2f / %.2f / %.2f s' % (times[0], times[len(times) // 2], times[-1]) if times else '-',
                sum(t <= 5 for t in times), sum(t < 3 for t in times)), flush=True)
            subprocess.run([sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         't1chain_folds.py'), logs])


if __name__ == '__main__':
    main()
