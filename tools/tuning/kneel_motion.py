#!/usr/bin/env python3
"""Writes a motion from the knees built from a front motion, for getup_search.py --start or a body's
own conf/motions-type<N>.xml: the legs stretched and the arms by the body for --flat seconds (the
kneeling body lies down flat on its front), then, with --arms, the shoulders brought to that angle
(hands under the shoulders) within --reach seconds more, then the front motion's key frames from its
key time --cut on (its pose there as their first key point), shifted to start there.

  # lie flat 0.5 s, hands under the shoulders, the shared front motion (as types 0 and 2 do; theirs
  # in conf/getup.xml has its key times 0.01 s later)
  tools/tuning/kneel_motion.py --motion standup.front-traj --flat 0.5 --arms -17 --reach 0.3
  # type 3 (conf/motions-type3.xml): its stand from the fold from the tuck on, at once
  tools/tuning/kneel_motion.py --motion standup.front-traj --type 3 --flat 0 --cut 0.28
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search  # noqa: E402

SHOULDER = 14


def build(joints, end, flat, arms=None, reach=0.0, cut=0.0):
    """The motion from the knees (joints, end) for the front motion (joints, end)."""
    offset = flat + (reach if arms is not None else 0.0)
    out = {}
    for joint, points in joints.items():
        first = [p for p in points if p[0] <= cut][-1]
        lying = -90.0 if joint == SHOULDER else 0.0
        held = [[0.0, lying, first[2]], [flat, lying, first[2]]] if flat > 0 else []
        if joint == SHOULDER and arms is not None:
            held.append([round(offset, 2), arms, first[2]])
        # With a stretch first the front motion's first pose is the lying pose it holds.
        start = [] if flat > 0 else [[0.0, first[1], first[2]]]
        out[joint] = held + start + [[round(t - cut + offset, 2), a, g] for t, a, g in points if t > cut]
    return out, round(end - cut + offset, 2)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--motion', required=True, help='the front motion id')
    parser.add_argument('--type', type=int, default=0, help='the body whose own motion it takes, if any')
    parser.add_argument('--flat', type=float, default=0.5, help='seconds the stretched pose holds (0: none)')
    parser.add_argument('--arms', type=float, help='shoulder angle, degrees, before the front motion')
    parser.add_argument('--reach', type=float, default=0.3, help='seconds the arms take to get there')
    parser.add_argument('--cut', type=float, default=0.0, help='the front motion\'s key time to start from')
    args = parser.parse_args()
    text = getup_search.own_motion(args.type, args.motion)
    if text is None:
        text = getup_search.motion_pattern(args.motion).search(
            getup_search.read_text(os.path.join(getup_search.CONF, 'getup.xml'))).group(2)
    joints, end = getup_search.parse_motion(text)
    print(getup_search.format_motion(*build(joints, end, args.flat, args.arms, args.reach, args.cut)))


if __name__ == '__main__':
    main()
