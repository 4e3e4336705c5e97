#!/usr/bin/env python3
"""Writes a motion spliced from two: the first motion's key frames up to --until, then the second's
later than --after, shifted to begin at --at (seconds into the new motion), for getup_search.py
--start. A joint the second motion does not list holds its last angle of the first.

  # type 3 from the knees: the tuck over the head (its motion from the knees to 0.47 s), then its
  # side motion from the sit-up on (the roll left out), the sit-up beginning 0.70 s in
  tools/tuning/splice_motion.py --first standup.front-kneel-traj --until 0.47 \\
      --second standup.side-traj --after 0.55 --at 0.70 --type 3
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search  # noqa: E402


def motion(robot_type, motion_id):
    text = getup_search.own_motion(robot_type, motion_id)
    if text is None:
        text = getup_search.motion_pattern(motion_id).search(
            getup_search.read_text(os.path.join(getup_search.CONF, 'getup.xml'))).group(2)
    return getup_search.parse_motion(text)


def splice(first, until, second, after, at):
    """(joints, end) of `first` (joints, end) to `until`, then `second` from past `after` at `at`."""
    (a, _), (b, b_end) = first, second
    shift = at - min((p[0] for pts in b.values() for p in pts if p[0] > after), default=after)
    out = {}
    for joint in sorted(set(a) | set(b)):
        head = [list(p) for p in a.get(joint, []) if p[0] <= until]
        tail = [[round(t + shift, 2), v, g] for t, v, g in b.get(joint, []) if t > after]
        out[joint] = head + tail if head or tail else []
        if not out[joint]:
            del out[joint]
    return out, round(b_end + shift, 2)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--first', required=True, help='the motion to begin with')
    parser.add_argument('--until', type=float, required=True, help='its last key time kept')
    parser.add_argument('--second', required=True, help='the motion to go on with')
    parser.add_argument('--after', type=float, required=True, help='its key times later than this are kept')
    parser.add_argument('--at', type=float, required=True, help='where its first kept key frame lands')
    parser.add_argument('--type', type=int, default=0, help='the body whose own motions it takes, if any')
    args = parser.parse_args()
    joints, end = splice(motion(args.type, args.first), args.until, motion(args.type, args.second), args.after,
                         args.at)
    print(getup_search.format_motion(joints, end))


if __name__ == '__main__':
    main()
