"""The key-frame kick as a handful of numbers, written out as JointTrajectories text.

Used by kick_search.py; `python3 tools/tuning/kickmotion.py` prints the motions of the numbers in
BASE, and `--write` puts them into conf/kick-behaviors.xml (between the trajectories tags of
kick.left.motion and kick.right.motion).

The motion (left foot kicks, the right foot stands; the right kick is its mirror):
  0 .. t_stand   both feet down in a crouched stance (hip pitch, knee, ankle pitch)
  t_shift        hip rolls tilt the body over the standing foot, ankle rolls keep the feet flat
  t_back         the kicking leg draws back (hip, knee folded, ankle)
  t_hit          ... and swings through (hip forward, knee straight, toes up)
  t_hit+hold     the leg comes back under the body, then the weight back to both feet
"""
import os
import re
import sys

# Degrees and seconds. Hip pitch: positive swings the leg forward; knee: negative bends; ankle
# pitch: positive lifts the toes; hip roll: positive moves a foot to the left.
BASE = {
    "hip": 25.252, "knee": -60.0, "ankle": 30.0, "shift": 9, "shift_ankle": 9, "lean": 10.757,
    "back_hip": 25.252, "back_knee": -80.0, "back_ankle": 30.0, "hit_hip": 63.491,
    "hit_knee": -10.0, "hit_ankle": -9.855, "t_stand": 0.25, "t_shift": 0.52, "t_back": 0.75,
    "t_hit": 0.9, "hold": 0.192, "t_return": 0.3, "t_unshift": 0.3, "gain": 0.197,
    "swing_gain": 1.0,
}

# Body numbering: left leg 2-7, right leg 8-13 (yaw-pitch, hip pitch, hip roll, knee, ankle
# pitch, ankle roll), arms 14-21.
LEFT = {"hip": 3, "roll": 4, "knee": 5, "ankle": 6, "aroll": 7, "yaw": 2}
RIGHT = {"hip": 9, "roll": 10, "knee": 11, "ankle": 12, "aroll": 13, "yaw": 8}


def fmt(points):
    return ", ".join("%.3g %.4g:%.3g" % (t, a, g) for t, a, g in points)


def render(p, side):
    """The trajectories text of one kick; side 0 kicks with the left foot."""
    kick, stand = (LEFT, RIGHT) if side == 0 else (RIGHT, LEFT)
    # Both hip rolls the same way move the feet to one side and so the body to the other: positive
    # (feet to the left) puts the weight on the right foot, the standing one of a left kick.
    sign = 1.0 if side == 0 else -1.0
    g, sg = p["gain"], p["swing_gain"]
    t0, t1, t2, t3 = p["t_stand"], p["t_shift"], p["t_back"], p["t_hit"]
    t4 = t3 + p["hold"]
    t5 = t4 + p["t_return"]
    t6 = t5 + p["t_unshift"]
    end = t6 + 0.1
    hip0 = p["hip"] + p["lean"]
    roll = sign * p["shift"]
    aroll = -sign * p["shift_ankle"]
    lines = {}
    lines[kick["yaw"]] = [(0, 0, g)]
    lines[stand["yaw"]] = [(0, 0, g)]
    # The standing leg holds the crouch and carries the tilt.
    lines[stand["hip"]] = [(0, hip0, g), (end, hip0, g)]
    lines[stand["knee"]] = [(0, p["knee"], g), (end, p["knee"], g)]
    lines[stand["ankle"]] = [(0, p["ankle"], g), (end, p["ankle"], g)]
    for leg in (kick, stand):
        lines[leg["roll"]] = [(0, 0, g), (t0, 0, g), (t1, roll, g), (t5, roll, g), (t6, 0, g)]
        lines[leg["aroll"]] = [(0, 0, g), (t0, 0, g), (t1, aroll, g), (t5, aroll, g), (t6, 0, g)]
    # The kicking leg: stand, draw back, swing through, come back.
    for joint, a0, ab, ah in (("hip", hip0, p["back_hip"] + p["lean"], p["hit_hip"] + p["lean"]),
                              ("knee", p["knee"], p["back_knee"], p["hit_knee"]),
                              ("ankle", p["ankle"], p["back_ankle"], p["hit_ankle"])):
        lines[kick[joint]] = [(0, a0, g), (t1, a0, g), (t2, ab, sg), (t3, ab, sg), (t3 + 0.02, ah, sg),
                              (t4, ah, g), (t5, a0, g), (end, a0, g)]
    # Arms down, head left to the tree.
    for j in (14, 18):
        lines[j] = [(0, -90, g)]
    for j in (15, 16, 17, 19, 20, 21):
        lines[j] = [(0, 0, g)]
    text = "".join("        %d: %s;\n" % (j, fmt(lines[j])) for j in sorted(lines))
    return text + "        22: %.3g;\n" % end


def write(path, p):
    with open(path) as f:
        xml = f.read()
    for side, motion in ((0, "kick.left.motion"), (1, "kick.right.motion")):
        pattern = re.compile(r'(<behavior id="%s" type="JointTrajectories">\s*<param>\s*<trajectories>\n)'
                             r'.*?(\s*</trajectories>)' % re.escape(motion), re.S)
        xml, n = pattern.subn(lambda m: m.group(1) + render(p, side).rstrip("\n") + m.group(2), xml)
        if n != 1:
            raise SystemExit("no trajectories of %s in %s" % (motion, path))
    with open(path, "w") as f:
        f.write(xml)


if __name__ == "__main__":
    if "--write" in sys.argv:
        here = os.path.dirname(os.path.abspath(__file__))
        write(os.path.join(here, "..", "..", "conf", "kick-behaviors.xml"), BASE)
    else:
        print(render(BASE, 0))
        print(render(BASE, 1))
