#!/usr/bin/env python3
"""Kick approach variants against each other on the kick trials, two vorntrial processes at a time.

Every variant is a copy of this tree's conf/ with numbers of both kicks in conf/kicks.xml set (an
element missing from a kick is added), played with --conf COPY/trials/TRIAL.xml. The variants'
chunks of runs are played side by side, so that each pair of chunks shares the same minutes.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  taskset -c 6,7 tools/tuning/kback_sweep.py --types 2,0 --balls=1.5,0.4 --runs 40 --chunk 10 \\
      main b75:brakedist=0.75

(--balls= with the equals sign when the first spot starts with a minus.) An element the player does
not know is ignored by it: a knob of another branch needs that branch's build. An element named
t3.NAME is set in type 3's own kick places (conf/motions-type3.xml) instead, t3ik.NAME in its own
walk numbers there. player=PATH plays that player program (another build's) instead of the one
beside vorntrial.

Prints per variant, type, ball and trial: falls, runs with a fall, kick distance min / median / max,
kicks within 15 degrees of the aim, runs the server did not finish. --trial kick plays the kick trial
(the ball 0.2 m ahead, head held down) instead of the kick-back rig.
"""
import argparse
import csv
import itertools
import os
import re
import shutil
import statistics
import subprocess
import sys
import concurrent.futures

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def variant(text):
    name, _, edits = text.partition(':')
    sets = {}
    for item in filter(None, edits.split(',')):
        key, _, value = item.partition('=')
        sets[key] = value
    return name, sets


def player_of(sets):
    # player=PATH: that player program instead of the one beside vorntrial (another build's).
    return sets.pop('player', None)


def set_elements(path, pattern, closing, added, values, count, name, what):
    """Sets each element of `values` in every match of `pattern` in the file at `path`, or adds it (as
    `added` formats it) before the match's `closing` tag; exits unless there are `count` matches."""
    text = open(path).read()

    def edit(found):
        body = found.group(0)
        for key, value in values.items():
            element = r'<%s>[^<]*</%s>' % (key, key)
            written = '<%s>%s</%s>' % (key, value, key)
            if re.search(element, body):
                body = re.sub(element, written, body)
            else:
                body = body.replace(closing, added % written + closing)
        return body

    text, n = re.subn(pattern, edit, text, flags=re.S)
    if n != count:
        sys.exit('%s: expected %s, found %d' % (name, what, n))
    open(path, 'w').write(text)


def make_conf(base, name, sets):
    folder = os.path.join(base, name, 'conf')
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(os.path.join(ROOT, 'conf'), folder)
    set_elements(os.path.join(folder, 'kicks.xml'), r'<kick id=.*?</kick>', '</kick>', '  %s\n  ',
                 {k: v for k, v in sets.items() if not k.startswith('t3')}, 2, name, 'two kicks in kicks.xml')
    # t3.KEY: the same element in type 3's own kick places (motions-type3.xml), which stand over
    # kicks.xml; t3ik.KEY: an element of type 3's own walk numbers there.
    for prefix, motions, count in (('t3.', r'forward-(?:left|right)', 2), ('t3ik.', r'ik', 1)):
        own = {k[len(prefix):]: v for k, v in sets.items() if k.startswith(prefix)}
        if own:
            set_elements(os.path.join(folder, 'motions-type3.xml'), r'<motion id="%s">.*?</motion>' % motions,
                         '</motion>', '%s', own, count, name,
                         '%d %s motions in motions-type3.xml' % (count, prefix))
    return folder


def play(args, conf, robot_type, ball, runs, csv_path, player=None):
    cmd = [args.vorntrial, '-n', str(runs), '--type', str(robot_type), '--csv', csv_path,
           '--conf', os.path.join(conf, 'trials', args.conf_name + '.xml')]
    if player:
        cmd += ['--player', player]
    if args.trial == 'kick-back':
        cmd += ['--ball', ball]
    cmd.append(args.trial_name)
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=ROOT)
    runs_seen = {}
    if not os.path.exists(csv_path):
        return []
    for row in csv.DictReader(open(csv_path)):
        runs_seen.setdefault(row['run'], {})[row['figure']] = float(row['value'])
    return list(runs_seen.values())


def summary(runs):
    falls = sum(r.get('falls', 0) for r in runs)
    fell = sum(r.get('falls', 0) > 0 for r in runs)
    dist = sorted(r['distance'] for r in runs if 'distance' in r)
    within = sum(abs(r['direction error']) <= 15 for r in runs if 'direction error' in r)
    text = '%d falls in %d runs (%d with a fall)' % (falls, len(runs), fell)
    if dist:
        text += '; distance %.2f / %.2f / %.2f m' % (dist[0], statistics.median(dist), dist[-1])
    text += '; %d within 15 deg' % within
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('variants', nargs='+', help='NAME:element=value,... (NAME alone: this tree as it is)')
    parser.add_argument('--types', default='2,0')
    parser.add_argument('--balls', default='1.5,0.4', help='semicolon-separated X,Y spots (kick-back only)')
    parser.add_argument('--runs', type=int, default=40, help='runs per variant, type and ball')
    parser.add_argument('--chunk', type=int, default=10, help='runs per vorntrial call')
    parser.add_argument('--trial', default='kick-back', choices=['kick-back', 'kick'])
    parser.add_argument('--out', default='/tmp/kback_sweep', help='conf copies and each call\'s csv')
    parser.add_argument('--vorntrial', default=os.path.join(ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    args.trial_name = 'kick'
    args.conf_name = 'kick-back' if args.trial == 'kick-back' else 'kick'
    variants = [variant(v) for v in args.variants]
    players = {name: player_of(sets) for name, sets in variants}
    confs = {name: make_conf(args.out, name, sets) for name, sets in variants}
    balls = args.balls.split(';') if args.trial == 'kick-back' else ['-']
    jobs = []
    for robot_type, ball in itertools.product([int(t) for t in args.types.split(',')], balls):
        for first in range(0, args.runs, args.chunk):
            for name, _ in variants:
                jobs.append((name, robot_type, ball, min(args.chunk, args.runs - first), first))
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        futures = {}
        for name, robot_type, ball, runs, first in jobs:
            csv_path = os.path.join(args.out, name, 'type%d-%s-%s-%d.csv' % (robot_type, args.trial,
                                                                            ball.replace(',', '_'), first))
            futures[pool.submit(play, args, confs[name], robot_type, ball, runs, csv_path, players[name])] = (
                name, robot_type, ball, runs)
        for future in concurrent.futures.as_completed(futures):
            name, robot_type, ball, runs = futures[future]
            got = future.result()
            key = (robot_type, ball, name)
            results.setdefault(key, {'runs': [], 'asked': 0})
            results[key]['runs'] += got
            results[key]['asked'] += runs
            print('  done: %s type %d ball %s: %s' % (name, robot_type, ball, summary(got)), flush=True)
    print()
    for key in sorted(results):
        robot_type, ball, name = key
        r = results[key]
        missing = r['asked'] - len(r['runs'])
        print('%s type %d ball %s %s: %s%s' % (args.trial, robot_type, ball, name, summary(r['runs']),
                                              ', %d not finished' % missing if missing else ''))


if __name__ == '__main__':
    main()
