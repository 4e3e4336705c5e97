#!/usr/bin/env python3
"""Random search over a get-up motion of conf/getup.xml, measured with vorntrial (sync mode).

The motion's key points (angles and times) are perturbed around the best found so far; every
candidate plays the trial on the robot types asked for, and the best one (most successes, then the
shortest median time from lying to standing, then how high the head came) is kept and printed as a
motion text (--write puts it where the types take it from: conf/getup.xml, or a body's own
conf/motions-type<N>.xml). What was measured: getup-results.md.

Run from the repository root after building vorntrial and vornagent into build/:

  tools/tuning/getup_search.py --trial getup-back --motion standup.backtraj --types 0,1,2,3 \\
      --runs 2 --candidates 60 --log /tmp/getup-back.log
  # from a motion text of its own, rewarding a roll onto the front:
  tools/tuning/getup_search.py --trial getup-back --motion standup.backtraj --start roll.txt --turn

  # a back motion of type 2's own, a get-up slower than 3.5 s (a second try) counting half:
  tools/tuning/getup_search.py --trial getup-back --motion standup.backtraj --types 2 --own \\
      --runs 4 --within 3.5 --write

  # a front motion of type 3's own that must stand the robot by itself (the back and side motions
  # leave it lying; the highest head ranks the failures):
  tools/tuning/getup_search.py --trial getup-front --motion standup.front-traj --types 3 --own \\
      --runs 1 --hold standup.backtraj,standup.side-traj --start front.txt

  # only measure the shipped motions (10 runs on every type), as the figures are reported:
  tools/tuning/getup_search.py --trial getup-front --measure --runs 10
  # the same with the robot walking off once up, as in a game:
  tools/tuning/getup_search.py --trial getup-front --measure --runs 10 --walk

Up to --parallel vorntrial processes (a server and a player each) run at once (default 3; 2 on a
shared machine).
"""

import argparse
import concurrent.futures
import csv
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CONF = os.path.join(ROOT, 'conf')

# Joint limits in degrees (the standard body; every type shares them), 0 to 21.
LIMITS = {0: (-120, 120), 1: (-45, 45), 2: (-90, 1), 3: (-25, 100), 4: (-25, 45), 5: (-130, 1),
          6: (-45, 75), 7: (-45, 25), 8: (-90, 1), 9: (-25, 100), 10: (-45, 25), 11: (-130, 1),
          12: (-45, 75), 13: (-25, 45), 14: (-120, 120), 15: (-1, 95), 16: (-120, 120),
          17: (-90, 1), 18: (-120, 120), 19: (-95, 1), 20: (-120, 120), 21: (-1, 90)}


def parse_motion(text):
    """Joint -> [[time, angle, gain]], and the end time."""
    joints, end = {}, None
    for entry in text.split(';'):
        entry = entry.strip()
        if not entry:
            continue
        joint, points = entry.split(':', 1)
        joint = int(joint)
        if joint == 22:
            end = float(points)
            continue
        joints[joint] = []
        for point in points.split(','):
            parts = point.split(':')
            time, angle = (float(v) for v in parts[0].split())
            joints[joint].append([time, angle, float(parts[1]) if len(parts) > 1 else 0.1])
    return joints, end


def format_motion(joints, end):
    lines = []
    for joint in sorted(joints):
        points = ', '.join('%.2f %d:%.2f' % (t, round(a), g) for t, a, g in joints[joint])
        lines.append('        %d: %s;' % (joint, points))
    lines.append('        22: %.2f;' % end)
    return '\n'.join(lines)


# The right side's joints: a motion that lists one of them gives every joint (not mirrored).
RIGHT_SIDE = set(range(8, 14)) | set(range(18, 22))


def symmetric_flag(head, joints):
    """The motion's head (up to its key points) with the flag that fits the joints listed."""
    flag = '0' if RIGHT_SIDE & set(joints) else '1'
    return re.sub(r'<symmetric>\d</symmetric>', '<symmetric>%s</symmetric>' % flag, head, count=1)


def motion_pattern(motion):
    return re.compile(r'(<behavior id="%s" type="JointTrajectories">.*?<trajectories>\n)(.*?)(\n\s*</trajectories>)'
                      % re.escape(motion), re.S)


def own_motion_pattern(motion):
    """A body's own motion in conf/motions-type<N>.xml."""
    return re.compile(r'(<motion id="%s">.*?<trajectories>\n)(.*?)(\n\s*</trajectories>)' % re.escape(motion), re.S)


def motions_path(robot_type):
    return os.path.join(CONF, 'motions-type%d.xml' % robot_type)


def read_text(path):
    with open(path) as f:
        return f.read()


def own_motion(robot_type, motion):
    """The body's own motion text (conf/motions-type<N>.xml), or None where it plays the shared one."""
    if robot_type == 0 or not os.path.exists(motions_path(robot_type)):
        return None
    found = own_motion_pattern(motion).search(read_text(motions_path(robot_type)))
    return found.group(2) if found else None


def read_motion(getup_xml, motion):
    found = motion_pattern(motion).search(getup_xml)
    if not found:
        sys.exit('no motion %s in getup.xml' % motion)
    return parse_motion(found.group(2))


def with_motion(getup_xml, motion, joints, end):
    return motion_pattern(motion).sub(
        lambda m: symmetric_flag(m.group(1), joints) + format_motion(joints, end) + m.group(3), getup_xml, count=1)


def with_own_motion(motions_xml, motion, joints, end):
    """The body's motions with this one replaced, or added at the top."""
    pattern = own_motion_pattern(motion)
    if pattern.search(motions_xml):
        return pattern.sub(lambda m: symmetric_flag(m.group(1), joints) + format_motion(joints, end) + m.group(3),
                           motions_xml, count=1)
    added = ('<motions>\n  <motion id="%s">\n    <symmetric>%d</symmetric>\n    <trajectories>\n%s\n'
             '    </trajectories>\n  </motion>' % (motion, 0 if RIGHT_SIDE & set(joints) else 1,
                                                    format_motion(joints, end)))
    return motions_xml.replace('<motions>', added, 1)


def perturb(joints, end, sigma, time_sigma, rng, share, after=0.0):
    """A neighbour: some angles and some key times moved (only those later than `after` seconds);
    times stay in order."""
    out = {j: [list(p) for p in pts] for j, pts in joints.items()}
    for joint, points in out.items():
        low, high = LIMITS[joint]
        for point in points[1:]:
            if point[0] > after and rng.random() < share:
                point[1] = max(low, min(high, point[1] + rng.gauss(0, sigma)))
    # Key times are shared across joints: move every point at a given time together.
    times = sorted({p[0] for pts in out.values() for p in pts if p[0] > after})
    moved = {}
    for t in times:
        moved[t] = max(0.05, t + rng.gauss(0, time_sigma)) if rng.random() < share else t
    # Keep the order of the times.
    last = max([p[0] for pts in out.values() for p in pts if 0 < p[0] <= after], default=0.0)
    for t in times:
        moved[t] = max(moved[t], last + 0.05)
        last = moved[t]
    for points in out.values():
        for point in points:
            if point[0] > after:
                point[0] = round(moved[point[0]], 2)
    new_end = round(max(end + (moved[times[-1]] - times[-1]) if times else end, last + 0.1), 2)
    return out, new_end


def scaled(joints, end, factor, after=0.0, until=None):
    """The motion played faster (factor below 1) or slower from the key time `after` on: the time
    past it times the factor; with `until`, only up to that key time, the later ones shifted along."""
    def moved(t):
        if t <= after:
            return t
        if until is not None and t > until:
            return round(t + (until - after) * (factor - 1), 2)
        return round(after + (t - after) * factor, 2)
    return {j: [[moved(t), a, g] for t, a, g in pts] for j, pts in joints.items()}, moved(end)


def shifted(joints, end, after, by):
    """Every key time after `after` seconds later by `by` (a slower stretch or rise from there on)."""
    def moved(t):
        return round(t + by, 2) if t > after else t
    return {j: [[moved(t), a, g] for t, a, g in pts] for j, pts in joints.items()}, round(end + by, 2)


def delayed(joints, end, rest):
    """The motion started after `rest` seconds of holding its first pose: played from lying still
    (a robot at rest, or a second try) rather than from the last moment of the fall."""
    return {j: [[0.0, pts[0][1], pts[0][2]], [rest, pts[0][1], pts[0][2]]] +
               [[round(t + rest, 2), a, g] for t, a, g in pts[1:]] for j, pts in joints.items()}, round(end + rest, 2)


# The trial's robot stands once up; with --walk it walks to the centre circle (31) instead.
STANDING = '''      <behavior id="standing" type="Dummy">
        <slot index="0-0"><behavior refid="gait"/></slot>
      </behavior>'''
WALKING = STANDING.replace('type="Dummy">', 'type="WalkTo">\n        <param><target>31</target></param>')


def on_body(text, robot_type, motions, folder):
    """A trial configuration's text on the body of `robot_type`, its includes made absolute, with its own
    motions (text, or None) written to `folder` and taken in."""
    body = 'agentmodel.xml' if robot_type == 0 else 'agentmodel-type%d.xml' % robot_type
    text = text.replace('href="../agentmodel.xml"', 'href="../%s"' % body)
    text = text.replace('href="../', 'href="%s/' % CONF)
    if motions:
        path = os.path.join(folder, 'motions-type%d.xml' % robot_type)
        with open(path, 'w') as f:
            f.write(motions)
        text = text.replace('</conf>', '  <xi:include href="%s" xpointer="xpointer(/motions/node())"/>\n</conf>'
                            % path)
    return text


def trial_conf(trial, robot_type, getup_path, motions, folder, walk=False):
    """The trial's configuration, reading the candidate getup.xml, the robot type's body and its own
    motions (a copy of conf/motions-type<N>.xml, or None); `walk`: walking once up."""
    text = read_text(os.path.join(CONF, 'trials', trial + '.xml'))
    if walk:
        if STANDING not in text:
            sys.exit('no standing behaviour in the %s trial' % trial)
        text = text.replace(STANDING, WALKING)
    text = text.replace('href="../getup.xml"', 'href="%s"' % getup_path)
    text = on_body(text, robot_type, motions, folder)
    path = os.path.join(folder, '%s-type%d.xml' % (trial, robot_type))
    with open(path, 'w') as f:
        f.write(text)
    return path


def trial_played(name):
    """The vorntrial trial a configuration of conf/trials plays: getup-front-crouched.xml is the front
    get-up from the gait's bent stance."""
    for trial in ('getup-front', 'getup-back', 'getup-side-left', 'getup-side'):
        if name.startswith(trial):
            return trial
    return name


def play(trial, conf, runs, vorntrial, logs=None, extra=(), timeout=600):
    """[(success, time or None, note, highest head, chest down)] of the runs; `logs`: keep the players'
    output there (vorntrial --logs); `extra`: more vorntrial options."""
    with tempfile.NamedTemporaryFile(suffix='.csv', delete=False) as f:
        csv_path = f.name
    try:
        keep = ['--logs', logs] if logs else []
        subprocess.run([vorntrial, '-n', str(runs), '--conf', conf, '--csv', csv_path] + keep + list(extra) +
                       [trial_played(trial)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
        results = {}
        with open(csv_path) as f:
            for row in csv.DictReader(f):
                run = results.setdefault(int(row['run']), [0, None, '', 0.0, -1.0])
                if row['figure'] == 'success':
                    run[0] = int(float(row['value']))
                elif row['figure'] == 'time':
                    run[1] = float(row['value'])
                elif row['figure'] == 'highest head':
                    run[3] = float(row['value'])
                elif row['figure'] == 'chest down':
                    run[4] = float(row['value'])
                if row['note']:
                    run[2] = row['note']
        return [tuple(r) for r in results.values()] + [(0, None, 'no result', 0.0, -1.0)] * (runs - len(results))
    except subprocess.TimeoutExpired:
        return [(0, None, 'timed out', 0.0, -1.0)] * runs
    finally:
        os.unlink(csv_path)


# What a motion named by --hold plays: the arms by the body, nothing else moved.
STILL = ({14: [[0.0, -90.0, 0.25]]}, 1.0)


def pair_rig_arguments(parser, runs):
    """The arguments of the scripts that play candidate motions on one rig, by default type 1's back
    get-up from folded knees with the other robot ahead."""
    parser.add_argument('candidates', nargs='+')
    parser.add_argument('--runs', type=int, default=runs)
    parser.add_argument('--spot', default='0.35,0')
    parser.add_argument('--conf', default='getup-back-kneeling')
    parser.add_argument('--logs', required=True)
    parser.add_argument('--vorntrial', default=os.path.join(ROOT, 'build-lto', 'tools', 'vorntrial'))


def submit_on_rig(pool, args, folder, name, motions, extra):
    """Plays type 1 with MOTIONS (its motions file's text) on the rig of pair_rig_arguments' ARGS in
    the pool; the set's logs folder and the future of its runs."""
    sub = os.path.join(folder, name)
    os.makedirs(sub)
    conf = trial_conf(args.conf, 1, os.path.join(CONF, 'getup.xml'), motions, sub)
    logs = os.path.join(os.path.abspath(args.logs), name)
    return logs, pool.submit(play, args.conf, conf, args.runs, args.vorntrial, logs, extra)


def setup_arguments(parser, types):
    """The options of the scripts that play setups side by side (setups_of, play_setups)."""
    parser.add_argument('--setup', action='append', required=True, help='LABEL=PLAYER[,GETUP[,MOTIONS]]')
    parser.add_argument('--types', default=types, help='comma-separated robot types')
    parser.add_argument('--rigs', required=True, help='comma-separated configurations of conf/trials')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--cores', default='4,5')
    parser.add_argument('--first', type=float, default=3.0)
    parser.add_argument('--logs', help='keep the players\' output here (default: a temporary folder)')


def setups_of(texts):
    """Setups LABEL=PLAYER[,GETUP[,MOTIONS]] as (label, player, getup, motions); an empty GETUP: this tree's,
    no MOTIONS: the body's own of this tree."""
    setups = []
    for text in texts:
        label, rest = text.split('=', 1)
        parts = rest.split(',')
        getup = os.path.abspath(parts[1]) if len(parts) > 1 and parts[1] else os.path.join(CONF, 'getup.xml')
        motions = os.path.abspath(parts[2]) if len(parts) > 2 else None
        setups.append((label, os.path.abspath(parts[0]), getup, motions))
    return setups


def play_setups(pool, folder, rig, robot_type, setups, runs, vorntrial, tag=''):
    """Starts `runs` runs of the rig for every setup on the pool; (label, logs folder, future of play's
    result) each."""
    jobs = []
    for label, player, getup, motions in setups:
        sub = os.path.join(folder, '%s-t%d-%s%s' % (rig, robot_type, label, tag))
        os.makedirs(sub, exist_ok=True)
        own = motions or (motions_path(robot_type) if robot_type > 0 else None)
        text = read_text(own) if own and os.path.exists(own) else None
        conf = trial_conf(rig, robot_type, getup, text, sub)
        logs = os.path.join(sub, 'logs')
        jobs.append((label, logs, pool.submit(play, rig, conf, runs, vorntrial, logs, ['--player', player], 1200)))
    return jobs


def evaluate(motion, candidate, own, trial, types, runs, vorntrial, pool, rest=None, walk=False, hold=()):
    """Plays the trial on every type with the shipped motions, the candidate (joints, end) in place of
    the motion where each type takes it from: its own in conf/motions-type<N>.xml (`own` makes one for
    types 1-3), else the shared one in conf/getup.xml. With `rest` (seconds) every type plays the
    candidate a second time from lying still, its result under the type number plus REST. The motions
    in `hold` leave the robot lying (STILL)."""
    if rest and candidate:
        results = evaluate(motion, candidate, own, trial, types, runs, vorntrial, pool, walk=walk, hold=hold)
        still = evaluate(motion, delayed(*candidate, rest), own, trial, types, runs, vorntrial, pool, walk=walk,
                         hold=hold)
        results.update({t + REST: r for t, r in still.items()})
        return results
    folder = tempfile.mkdtemp(prefix='getup-search-')
    try:
        getup_xml = read_text(os.path.join(CONF, 'getup.xml'))
        motions = {}
        for t in types:
            if t > 0 and os.path.exists(motions_path(t)):
                motions[t] = read_text(motions_path(t))
                if candidate and (own or own_motion(t, motion) is not None):
                    motions[t] = with_own_motion(motions[t], motion, *candidate)
        if candidate and (0 in types or any(t > 0 and own_motion(t, motion) is None and not own for t in types)):
            getup_xml = with_motion(getup_xml, motion, *candidate)
        for held in hold:
            getup_xml = with_motion(getup_xml, held, *STILL)
            for t in motions:
                if own_motion(t, held) is not None:
                    motions[t] = with_own_motion(motions[t], held, *STILL)
        getup_path = os.path.join(folder, 'getup.xml')
        with open(getup_path, 'w') as f:
            f.write(getup_xml)
        # Several trials (a side get-up from either side): the results of the n-th under type + n * TRIAL.
        jobs = {t + n * TRIAL: pool.submit(play, name, trial_conf(name, t, getup_path, motions.get(t), folder, walk),
                                           runs, vorntrial)
                for n, name in enumerate(trial.split(',')) for t in types}
        return {t: job.result() for t, job in jobs.items()}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# Where the results from lying still and those of further trials sit among the types' (evaluate).
REST = 100
TRIAL = 10


def score(per_type, turn=False, within=None, rounds=1):
    """`rounds`: how many times the candidate played every run; successes count as of one round."""
    runs = [r for rs in per_type.values() for r in rs]
    successes = sum(r[0] for r in runs)
    if within:
        # A get-up that needed a second try counts half: the first try should do it.
        successes = sum(r[0] * (1.0 if r[1] is not None and r[1] <= within else 0.5) for r in runs)
    successes /= rounds
    times = [r[1] for r in runs if r[0] and r[1] is not None]
    median = statistics.median(times) if times else 30.0
    # Every success counts more than any time saved; how high the head came ranks failures.
    highest = statistics.mean(r[3] for r in runs) if runs else 0.0
    # A get-up that rolls the robot face down first: how far it turned ranks failures too.
    turned = 0.5 * statistics.mean((r[4] + 1) / 2 for r in runs) if turn and runs else 0.0
    return successes + highest + turned - median / 30.0, sum(r[0] for r in runs), len(runs), median


def summary(per_type):
    parts = []
    for t, rs in sorted(per_type.items()):
        times = sorted(r[1] for r in rs if r[0] and r[1] is not None)
        text = 'type %d' % (t % TRIAL) + (', trial %d' % (t % REST // TRIAL + 1) if t % REST >= TRIAL else '') + (
            ' from rest' if t >= REST else '') + ': %d/%d' % (sum(r[0] for r in rs), len(rs))
        if times:
            text += ', time %.2f / %.2f / %.2f s' % (times[0], statistics.median(times), times[-1])
        heads = sorted(r[3] for r in rs)
        text += ', highest head %.2f / %.2f / %.2f m' % (heads[0], statistics.median(heads), heads[-1])
        # Above 0.98 the stand-up from the back has let go (turned face down) and the front one took over.
        chest = sorted(r[4] for r in rs)
        text += ', chest down %.2f / %.2f / %.2f' % (chest[0], statistics.median(chest), chest[-1])
        notes = sorted({r[2] for r in rs if r[2]})
        if notes:
            text += ' (' + '; '.join(notes) + ')'
        parts.append(text)
    return '\n  '.join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--trial', required=True,
                        help='getup-front, getup-back, getup-side or getup-side-left (or another configuration '
                             'of conf/trials named after one, such as getup-front-crouched); several, '
                             'comma-separated, are played by every candidate (a side get-up from either side)')
    parser.add_argument('--motion', help='the JointTrajectories id to search (conf/getup.xml)')
    parser.add_argument('--types', default='0,1,2,3')
    parser.add_argument('--runs', type=int, default=2, help='runs per type and candidate')
    parser.add_argument('--candidates', type=int, default=30)
    parser.add_argument('--sigma', type=float, default=12.0, help='angle step, degrees')
    parser.add_argument('--time-sigma', type=float, default=0.08, help='key time step, seconds')
    parser.add_argument('--perturb-after', type=float, default=0.0,
                        help='seconds: only key points later than this move (a motion whose start is '
                             'kept, such as a side motion searched for its stand)')
    parser.add_argument('--share', type=float, default=0.3, help='share of key points moved')
    parser.add_argument('--parallel', type=int, default=3)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--turn', action='store_true', help='reward turning face down (a roll-over)')
    parser.add_argument('--within', type=float,
                        help='seconds: a get-up slower than this (a second try) counts half')
    parser.add_argument('--rest', type=float,
                        help='seconds: also play every candidate from lying still (the motion delayed '
                             'this long; its time then counts from lying)')
    parser.add_argument('--walk', action='store_true',
                        help='once up the robot walks (as in a game) instead of standing')
    parser.add_argument('--start', help='a motion text to start from instead of the shipped one')
    parser.add_argument('--log', help='append every candidate and its result here')
    parser.add_argument('--write', action='store_true',
                        help='write the best motion where the types take it from (conf/getup.xml or '
                             'conf/motions-type<N>.xml)')
    parser.add_argument('--own', action='store_true',
                        help='types 1-3 get a motion of their own in conf/motions-type<N>.xml')
    parser.add_argument('--measure', action='store_true', help='only measure the shipped motions')
    parser.add_argument('--hold', default='',
                        help='comma-separated motion ids that leave the robot lying: only the searched motion '
                             'can stand it (a front get-up that goes over the head onto the back fails)')
    parser.add_argument('--scales',
                        help='comma-separated factors: measure the motion with every key time scaled by '
                             'each (below 1: faster), then search from the best of them')
    parser.add_argument('--scale-after', type=float, default=0.0,
                        help='seconds: --scales moves only the key times after this one')
    parser.add_argument('--scale-until', type=float,
                        help='seconds: --scales moves only the key times up to this one, the later ones '
                             'shifted by as much (an early part played faster)')
    parser.add_argument('--confirm', action='store_true',
                        help='a candidate that scores best plays its runs again and is kept only if it '
                             'still does over both rounds (the start too): a lucky few runs do not block '
                             'the search')
    parser.add_argument('--vorntrial', default=os.path.join(ROOT, 'build', 'tools', 'vorntrial'))
    args = parser.parse_args()

    types = [int(t) for t in args.types.split(',')]
    hold = [m for m in args.hold.split(',') if m]
    getup_path = os.path.join(CONF, 'getup.xml')
    log = open(args.log, 'a') if args.log else None

    def note(text):
        print(text, flush=True)
        if log:
            log.write(text + '\n')
            log.flush()

    def play_all(candidate):
        return evaluate(args.motion, candidate, args.own, args.trial, types, args.runs, args.vorntrial, pool,
                        args.rest, args.walk, hold)

    def confirmed(candidate, result):
        """The candidate's results over a second round and their score."""
        again = play_all(candidate)
        both = {t: result[t] + again.get(t, []) for t in result}
        return both, score(both, args.turn, args.within, rounds=2)

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
        if args.measure:
            result = play_all(None)
            note('%s, shipped motions%s, %d runs per type:\n  %s' % (args.trial, ', walking once up' if args.walk else '', args.runs, summary(result)))
            return
        if not args.motion:
            sys.exit('--motion is needed to search')
        rng = random.Random(args.seed)
        # From the motion the first type plays.
        if args.start:
            joints, end = parse_motion(read_text(args.start))
        else:
            text = own_motion(types[0], args.motion)
            joints, end = parse_motion(text) if text else read_motion(read_text(getup_path), args.motion)
        best = (joints, end)
        best_result = play_all(best)
        best_score = score(best_result, args.turn, args.within)
        if args.confirm:
            best_result, best_score = confirmed(best, best_result)
        note('# %s %s: start %.3f (%d/%d, median %.2f s)\n  %s' %
             (args.trial, args.motion, best_score[0], best_score[1], best_score[2], best_score[3],
              summary(best_result)))
        for factor in [float(f) for f in args.scales.split(',')] if args.scales else []:
            cand = scaled(joints, end, factor, args.scale_after, args.scale_until)
            result = play_all(cand)
            s = score(result, args.turn, args.within)
            better = s[0] > best_score[0]
            if better and args.confirm:
                result, s = confirmed(cand, result)
                better = s[0] > best_score[0]
            note('times after %.2f s%s x %.2f: %.3f (%d/%d, median %.2f s)%s\n  %s' %
                 (args.scale_after, ' up to %.2f s' % args.scale_until if args.scale_until is not None else '',
                  factor, s[0], s[1], s[2], s[3], ' BEST' if better else '', summary(result)))
            if better:
                best, best_score = cand, s
        for candidate in range(args.candidates):
            cand = perturb(best[0], best[1], args.sigma, args.time_sigma, rng, args.share, args.perturb_after)
            result = play_all(cand)
            s = score(result, args.turn, args.within)
            better = s[0] > best_score[0]
            if better and args.confirm:
                result, s = confirmed(cand, result)
                better = s[0] > best_score[0]
            note('candidate %d: %.3f (%d/%d, median %.2f s)%s\n  %s' %
                 (candidate, s[0], s[1], s[2], s[3], ' BEST' if better else '', summary(result)))
            if better:
                best, best_score = cand, s
                note(format_motion(*best))
        note('# best %.3f (%d/%d, median %.2f s):\n%s' %
             (best_score[0], best_score[1], best_score[2], best_score[3], format_motion(*best)))
        if args.write:
            write(args.motion, best, types, args.own)


def write(motion, best, types, own):
    """Puts the motion where the types searched take it from (as evaluate placed it)."""
    shared = 0 in types
    for t in types:
        if t > 0 and os.path.exists(motions_path(t)) and (own or own_motion(t, motion) is not None):
            with open(motions_path(t)) as f:
                text = f.read()
            with open(motions_path(t), 'w') as f:
                f.write(with_own_motion(text, motion, *best))
        elif t > 0:
            shared = True
    if shared:
        path = os.path.join(CONF, 'getup.xml')
        text = read_text(path)
        with open(path, 'w') as f:
            f.write(with_motion(text, motion, *best))


if __name__ == '__main__':
    main()
