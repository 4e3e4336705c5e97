"""The key-frame kick as a handful of numbers, written out as JointTrajectories text.

Used by kick_search.py; `python3 tools/tuning/kickmotion.py` prints the motions of the numbers in
BASE, and `--write` puts them into conf/kick-behaviors.xml (between the trajectories tags of
kick.left.motion and kick.right.motion). write_type puts a robot type's kicks into
conf/motions-type<N>.xml instead, with the numbers of BOX (where the kick fires and the player stands
for it) when it has them.

The motion (left foot kicks, the right foot stands; the right kick is its mirror):
  0 .. t_stand   both feet down in a crouched stance (hip pitch, knee, ankle pitch)
  t_shift        hip rolls tilt the body over the standing foot, ankle rolls keep the feet flat
  t_back         the kicking leg lifts (hip, knee folded, ankle; a long draw back tipped it over)
  t_hit          ... and swings through (hip forward, knee straight, toes up)
  t_hit+hold     the leg comes back under the body, then the weight back to both feet
While it swings (from lunge_lead seconds before t_hit) the standing leg may straighten its hip
(lunge_hip, negative), knee (lunge_knee) or tilt its ankle (lunge): the body is driven forward over
the standing foot into the kick.
While it swings the kicking leg may roll kick_roll degrees in toward the standing foot.
"""
import os
import re
import sys

# Degrees and seconds. Hip pitch: positive swings the leg forward; knee: negative bends; ankle
# pitch: positive lifts the toes; hip roll: positive moves a foot to the left.
BASE = {
    "hip": 21.748, "knee": -56.902, "ankle": 30.951, "shift": 7.797, "shift_ankle": 12.731,
    "lean": 9.636, "back_hip": 25.252, "back_knee": -70.546, "back_ankle": 36.355,
    "hit_hip": 63.491, "hit_knee": -8.307, "hit_ankle": -6.227, "t_stand": 0.211, "t_shift": 0.499,
    "t_back": 0.75, "t_hit": 0.934, "hold": 0.22, "t_return": 0.3, "t_unshift": 0.3, "gain": 0.248,
    "swing_gain": 1.0, "kick_roll": 0.0,
}

# Where the kicks fire and where the gait walks the player for them (metres, agent frame, the left
# kick; the right kick mirrors x): the Kick's box of (standing foot - ball), its "despos" and the
# gait's "requiredpos" (kicks.xml), both the place of the player relative to the ball.
KICKS = ("kick.left", "kick.right")
GAIT_KICKS = ("forward-left", "forward-right")
BOX = {"box_x0": 0.07, "box_x1": 0.15, "box_y0": -0.16, "box_y1": -0.10, "req_x": 0.055, "req_y": -0.13}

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
    # The kicking leg's own roll while it swings: positive brings the foot in toward the standing one.
    kroll = roll - sign * p.get("kick_roll", 0.0)
    aroll = -sign * p["shift_ankle"]
    lines = {}
    lines[kick["yaw"]] = [(0, 0, g)]
    lines[stand["yaw"]] = [(0, 0, g)]
    # The standing leg holds the crouch and carries the tilt; while the other leg swings it may tip
    # the body forward over the standing foot (ankle "lunge", hip "lunge_hip"), back after the hold.
    for joint, a0, da in (("hip", hip0, p.get("lunge_hip", 0.0)), ("knee", p["knee"], p.get("lunge_knee", 0.0)),
                          ("ankle", p["ankle"], p.get("lunge", 0.0))):
        if da:
            tl = max(t2, t3 - p.get("lunge_lead", 0.0))
            lines[stand[joint]] = [(0, a0, g), (tl, a0, g), (tl + 0.02, a0 + da, sg), (t4, a0 + da, g),
                                   (t5, a0, g), (end, a0, g)]
        else:
            lines[stand[joint]] = [(0, a0, g), (end, a0, g)]
    for leg in (kick, stand):
        lines[leg["roll"]] = [(0, 0, g), (t0, 0, g), (t1, roll, g), (t5, roll, g), (t6, 0, g)]
        lines[leg["aroll"]] = [(0, 0, g), (t0, 0, g), (t1, aroll, g), (t5, aroll, g), (t6, 0, g)]
    if p.get("kick_roll", 0.0):
        lines[kick["roll"]] = [(0, 0, g), (t0, 0, g), (t1, roll, g), (t2, kroll, g), (t4, kroll, g),
                               (t5, roll, g), (t6, 0, g)]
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


def boxes(p):
    """The Kicks' boxes and places and the gait's required places of the numbers of BOX in p: per side
    (0 the left kick), the Kick's stancefoot and despos elements and the gait's requiredpos."""
    b = dict(BOX)
    b.update({k: v for k, v in p.items() if k in BOX})
    out = []
    for side in (0, 1):
        m = -1.0 if side else 1.0
        xs = sorted((m * b["box_x0"], m * b["box_x1"]))
        out.append(('<stancefoot xmin="%.4g" xmax="%.4g" ymin="%.4g" ymax="%.4g"/>' % (xs[0], xs[1], b["box_y0"], b["box_y1"]),
                    '<despos x="%.4g" y="%.4g"/>' % (m * b["req_x"], b["req_y"]),
                    '<requiredpos x="%.4g" y="%.4g"/>' % (m * b["req_x"], b["req_y"])))
    return out


def write_box(conf, p):
    """Puts the numbers of BOX in p into the Kicks (kick-behaviors.xml) and the gait's kick table
    (kicks.xml) of the configuration folder conf."""
    sides = boxes(p)
    path = os.path.join(conf, "kick-behaviors.xml")
    with open(path) as f:
        xml = f.read()
    for (box, des, _), kick in zip(sides, KICKS):
        pattern = re.compile(r'(<behavior id="%s" type="Kick">.*?)<stancefoot [^>]*/>(.*?)<despos [^>]*/>' % re.escape(kick), re.S)
        xml, n = pattern.subn(lambda mt: mt.group(1) + box + mt.group(2) + des, xml)
        if n != 1:
            raise SystemExit("no box of %s in %s" % (kick, path))
    with open(path, "w") as f:
        f.write(xml)
    path = os.path.join(conf, "kicks.xml")
    with open(path) as f:
        xml = f.read()
    for (_, _, req), kick in zip(sides, GAIT_KICKS):
        pattern = re.compile(r'(<kick id="%s">.*?)<requiredpos [^>]*/>' % re.escape(kick), re.S)
        xml, n = pattern.subn(lambda mt: mt.group(1) + req, xml)
        if n != 1:
            raise SystemExit("no requiredpos of %s in %s" % (kick, path))
    with open(path, "w") as f:
        f.write(xml)


KICKS_MARK = "<!-- kicks -->"


def write_type(path, p):
    """Puts the kicks of p into a robot type's motions file (conf/motions-type<N>.xml), below the
    kicks comment: the motions and, when p has numbers of BOX, the Kicks' boxes and places and the
    gait's required places under the kicks' ids. What stands above the comment stays."""
    head = '<?xml version="1.0" encoding="UTF-8"?>\n<motions>\n'
    if os.path.exists(path):
        with open(path) as f:
            xml = f.read()
        head = xml[:xml.index(KICKS_MARK)] if KICKS_MARK in xml else xml[:xml.rindex("</motions>")]
    body = "  %s\n" % KICKS_MARK
    if any(k in BOX for k in p):
        body += ("  <!-- This body's kick places: the Kicks' boxes and places (stancefoot, despos) and the\n"
                 "       gait's places for them (requiredpos) over kick-behaviors.xml and kicks.xml. -->\n")
        for (box, des, req), kick, gait in zip(boxes(p), KICKS, GAIT_KICKS):
            body += '  <motion id="%s">%s%s</motion>\n' % (kick, box, des)
            body += '  <motion id="%s">%s</motion>\n' % (gait, req)
    for side, motion in ((0, "kick.left.motion"), (1, "kick.right.motion")):
        body += '  <motion id="%s">\n    <trajectories>\n%s    </trajectories>\n  </motion>\n' % (
            motion, render(p, side))
    with open(path, "w") as f:
        f.write(head + body + "</motions>\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    conf = os.path.join(here, "..", "..", "conf")
    if "--write" in sys.argv:
        write(os.path.join(conf, "kick-behaviors.xml"), BASE)
    else:
        print(render(BASE, 0))
        print(render(BASE, 1))
