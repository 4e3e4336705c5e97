#!/usr/bin/env python3
"""Type 1's back motion with its fold pose (the key frames at --at seconds) held --hold seconds longer
before the motion opens the hips again: a fold held up on the way (next to another robot) comes over
after that key time, and the opening hips stop its turn as the front round starts.

  tools/tuning/foldhold26.py --hold 0.3            # prints the motion's key frames
  tools/tuning/foldhold26.py --hold 0.3 --write    # puts them into conf/motions-type1.xml

Then compare with main's motions: tools/tuning/early_pairs.py --runs 20 "1 getup-back 0.35,0
getup-back-kneeling" (run from the repository root, pinned to two cores).
"""
import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402


def held(text, at, hold):
    """The key frames `text` with every joint's pose at `at` held `hold` seconds longer (a joint
    without a key there gets its interpolated angle) and the later keys and the end moved as much."""
    joints, end = gs.parse_motion(text)
    out = {}
    for joint, keys in joints.items():
        times = [k[0] for k in keys]
        if at not in times and times[0] < at < times[-1]:
            i = next(n for n, t in enumerate(times) if t > at)
            (t0, a0, g0), (t1, a1, _) = keys[i - 1], keys[i]
            keys = keys[:i] + [(at, round(a0 + (a1 - a0) * (at - t0) / (t1 - t0)), g0)] + keys[i:]
        new = []
        for t, a, g in keys:
            new.append((t if t <= at else t + hold, a, g))
            if t == at:
                new.append((at + hold, a, g))
        out[joint] = new
    return out, end + hold


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--at', type=float, default=1.98)
    parser.add_argument('--hold', type=float, required=True)
    parser.add_argument('--motion', default='standup.backtraj')
    parser.add_argument('--write', action='store_true')
    args = parser.parse_args()
    text = gs.own_motion(1, args.motion)
    joints, end = held(text, args.at, args.hold)
    lines = ['%d: %s;' % (j, ', '.join('%.2f %d:%.2f' % tuple(k) for k in keys)) for j, keys in sorted(joints.items())]
    lines.append('22: %.2f;' % end)
    body = '\n'.join('        ' + line for line in lines)
    if not args.write:
        print(body)
        return
    path = gs.motions_path(1)
    xml = gs.read_text(path)
    pattern = re.compile(r'(<motion id="%s">.*?<trajectories>\n)(.*?)(\n\s*</trajectories>)' % re.escape(args.motion),
                         re.S)
    xml, count = pattern.subn(lambda m: m.group(1) + body + m.group(3), xml, count=1)
    if count != 1:
        sys.exit('no motion %s in %s' % (args.motion, path))
    with open(path, 'w') as f:
        f.write(xml)


if __name__ == '__main__':
    main()
