#!/usr/bin/env python3
"""Variants of a body's front get-up built by hand from its motion, measured with getup_search.py.

Each variant is written to a motion text and played (getup_search.py --start FILE --candidates 0)
on the trials asked for: the front trial and every trial that ends through the front motion (both
sides, and the back on type 1, whose back motion ends folded face down).

  first phase: the pose the side roll leaves (both arms behind, one hip bent) held for D seconds
               before the motion, so that a fall starts it where a roll does
  slow start:  the key times up to T0 stretched by a factor, the rest shifted after them
  ending:      a last key frame in the gait's stance (hip 25, knee -43, ankle 20, arms down) at
               2.40 s (in place of any from then on), held to the motion's end (what type 1 ships)

Run from the repository root after building vorntrial and vornagent into build/:

  tools/tuning/front_variants.py --type 1 --runs 4 \\
      --trial getup-front,getup-side,getup-side-left,getup-back [--walk] [--rest 0.5]
What was measured: getup-results.md.
"""

import argparse
import os
import subprocess
import sys
import tempfile

import getup_search as gs

HERE = os.path.dirname(os.path.abspath(__file__))

# Left joint -> (right joint, sign): a symmetric motion written out for both sides.
MIRROR = {2: (8, 1), 3: (9, 1), 4: (10, -1), 5: (11, 1), 6: (12, 1), 7: (13, 1),
          14: (18, 1), 15: (19, -1), 16: (20, 1), 17: (21, -1)}

# The end pose of type 1's side roll (written for the right side), as conf/motions-type1.xml has it.
ROLL_END = {3: 69, 9: -12, 14: -120, 18: -111, 19: -67}
STANCE = {2: 0, 3: 25, 5: -43, 6: 20, 14: -90, 15: 0, 17: 0}


def both_sides(joints):
    out = {}
    for joint, points in joints.items():
        out[joint] = [list(p) for p in points]
        if joint in MIRROR:
            dual, sign = MIRROR[joint]
            out[dual] = [[t, sign * a, g] for t, a, g in points]
    return out


def first_phase(joints, end, pose, hold):
    """`pose` held from 0 to `hold` seconds, then the motion from its second key point on."""
    full = both_sides(joints)
    out = {}
    for joint in sorted(set(full) | set(pose)):
        angle = pose.get(joint, full[joint][0][1] if joint in full else 0)
        points = [[0.0, angle, 0.25], [hold, angle, 0.25]]
        if joint in full:
            points += [[round(t + hold, 2), a, g] for t, a, g in full[joint][1:]]
        out[joint] = points
    return out, round(end + hold, 2)


def slow_start(joints, end, until, factor):
    def moved(t):
        return round(t * factor, 2) if t <= until + 1e-9 else round(t + until * (factor - 1), 2)
    return {j: [[moved(t), a, g] for t, a, g in pts] for j, pts in joints.items()}, moved(end)


def ending(joints, end, at, pose, new_end):
    out = {j: [list(p) for p in pts if p[0] < at] for j, pts in joints.items()}
    for joint, angle in pose.items():
        out.setdefault(joint, [[0.0, 0, 0.25]]).append([at, angle, 0.25])
    return out, new_end


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--type', type=int, default=1)
    parser.add_argument('--trial', default='getup-front,getup-side,getup-side-left,getup-back')
    parser.add_argument('--runs', type=int, default=4)
    parser.add_argument('--parallel', type=int, default=2)
    parser.add_argument('--walk', action='store_true')
    parser.add_argument('--rest', type=float)
    args = parser.parse_args()

    text = gs.own_motion(args.type, 'standup.front-traj')
    joints, end = gs.parse_motion(text) if text else gs.read_motion(
        gs.read_text(os.path.join(gs.CONF, 'getup.xml')), 'standup.front-traj')
    variants = [('as shipped', (joints, end))]
    variants += [('roll pose first %.1f s' % d, first_phase(joints, end, ROLL_END, d)) for d in (0.2, 0.4, 0.6)]
    variants += [('slow start to %.2f s x %.1f' % (u, f), slow_start(joints, end, u, f))
                 for u, f in ((0.09, 1.5), (0.09, 2.0), (0.09, 2.5), (0.45, 1.5), (0.45, 2.0))]
    variants += [('whole motion x %.1f' % f, gs.scaled(joints, end, f)) for f in (1.2, 1.4, 1.6)]
    variants += [('stance at 2.40 s, end %.2f s' % e, ending(joints, end, 2.4, STANCE, e)) for e in (2.6, 2.8, 3.0, 3.2)]
    for name, (j, e) in variants:
        with tempfile.NamedTemporaryFile('w', suffix='.txt', delete=False) as f:
            f.write(gs.format_motion(j, e) + '\n')
        command = [sys.executable, os.path.join(HERE, 'getup_search.py'), '--trial', args.trial, '--motion',
                   'standup.front-traj', '--types', str(args.type), '--start', f.name, '--candidates', '0',
                   '--runs', str(args.runs), '--parallel', str(args.parallel)]
        command += ['--own'] if args.type else []
        command += ['--walk'] if args.walk else []
        command += ['--rest', str(args.rest)] if args.rest else []
        try:
            out = subprocess.run(command, capture_output=True, text=True).stdout
        finally:
            os.unlink(f.name)
        print('%s:\n%s' % (name, '\n'.join(line for line in out.splitlines() if line.startswith('  type'))),
              flush=True)


if __name__ == '__main__':
    main()
