#!/usr/bin/env python3
"""Plays walking trials on one robot type with variants of that body's gait numbers (the children of
`<motion id="ik">` in conf/motions-type<N>.xml), the variants taking turns in rounds so that every one
is measured in the same minutes. Run from the repository root after building vorntrial and vornagent
(build-lto/ by default):

  tools/tuning/walk_sweep.py --type 3 --rounds 4 --runs 2 --trial walk-zigzag \\
      --variant main= --variant lean5='<leanvel>5</leanvel>'

A variant NAME=XML adds XML to the body's own "ik" numbers (a number it names again replaces the
body's). Trials: walk-zigzag (the walk trial played with conf/trials/walk-zigzag.xml: 10 m to
changing targets; falls), walk-turnback (with conf/trials/walk-turnback.xml: the target jumps behind
and back; falls), walk, turn, kick. Prints per variant and trial: falls (all runs), runs with a
fall, falls a run, and speed / time / distance min / median / max. What was measured:
getup-results.md.
"""
import argparse
import concurrent.futures
import csv
import os
import re
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

# Trial name: (configuration of conf/trials, the vorntrial trial it plays).
TRIALS = {'walk-zigzag': ('walk-zigzag', 'walk'), 'walk-turnback': ('walk-turnback', 'walk'),
          'walk': ('walk', 'walk'), 'turn': ('turn', 'turn'), 'kick': ('kick', 'kick')}
IK = re.compile(r'<motion id="ik">(.*?)</motion>', re.S)


def variant_motions(robot_type, extra):
    text = gs.read_text(gs.motions_path(robot_type))
    match = IK.search(text)
    if not match:
        # A body that takes the shared gait: its variants are all it has of its own.
        return text.replace('</motions>', '  <motion id="ik">%s</motion>\n</motions>' % extra)
    inner = match.group(1)
    for name in re.findall(r'<(\w+)>', extra):
        inner = re.sub(r'<%s>.*?</%s>' % (name, name), '', inner, flags=re.S)
    return text[:match.start(1)] + inner + extra + text[match.end(1):]


def conf_for(trial, robot_type, motions, folder):
    text = gs.read_text(os.path.join(gs.CONF, 'trials', TRIALS[trial][0] + '.xml'))
    text = gs.on_body(text, robot_type, motions, folder)
    path = os.path.join(folder, '%s-type%d.xml' % (trial, robot_type))
    with open(path, 'w') as f:
        f.write(text)
    return path


def play(trial, conf, runs, vorntrial):
    """[{figure: value}] per run measured."""
    with tempfile.NamedTemporaryFile(suffix='.csv', delete=False) as f:
        csv_path = f.name
    try:
        subprocess.run(['taskset', '-c', '2-7', vorntrial, '-n', str(runs), '--conf', conf, '--csv', csv_path,
                        TRIALS[trial][1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=1800)
        results = {}
        with open(csv_path) as f:
            for row in csv.DictReader(f):
                if row['value'] != '':
                    results.setdefault(int(row['run']), {})[row['figure']] = float(row['value'])
        return list(results.values())
    except subprocess.TimeoutExpired:
        return []
    finally:
        os.unlink(csv_path)


def spread(values, unit):
    if not values:
        return '-'
    values = sorted(values)
    return '%.2f / %.2f / %.2f %s' % (values[0], statistics.median(values), values[-1], unit)


def summary(trial, runs):
    falls = [r.get('falls', 0) for r in runs]
    text = '%d runs, falls %d (%d runs with a fall)' % (len(runs), sum(falls), sum(f > 0 for f in falls))
    if trial in ('walk-zigzag', 'walk-turnback'):
        text += ', %.2f a run' % (sum(falls) / len(runs) if runs else 0)
    elif trial == 'walk':
        text += ', speed ' + spread([r['speed'] for r in runs if 'speed' in r], 'm/s')
    elif trial == 'turn':
        text += ', time ' + spread([r['time'] for r in runs if 'time' in r], 's')
    else:
        text += ', distance ' + spread([r['distance'] for r in runs if 'distance' in r], 'm')
        text += ', %d within 15 deg' % sum(abs(r.get('direction error', 180)) <= 15 for r in runs)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--type', type=int, default=3)
    parser.add_argument('--variant', action='append', required=True, help='NAME=XML (XML may be empty)')
    parser.add_argument('--trial', default='walk-zigzag', help='comma-separated: ' + ', '.join(TRIALS))
    parser.add_argument('--rounds', type=int, default=3)
    parser.add_argument('--runs', type=int, default=2, help='runs per variant, trial and round')
    parser.add_argument('--jobs', type=int, default=2, help='vorntrial processes at once (at most 2)')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    variants = [v.split('=', 1) for v in args.variant]
    trials = args.trial.split(',')
    if any(t not in TRIALS for t in trials) or any(len(v) != 2 for v in variants):
        sys.exit('a trial of ' + ', '.join(TRIALS) + ' and variants NAME=XML')
    folders = {}
    confs = {}
    for name, extra in variants:
        folders[name] = tempfile.mkdtemp(prefix='walk-sweep-%s-' % name)
        motions = variant_motions(args.type, extra)
        for trial in trials:
            confs[name, trial] = conf_for(trial, args.type, motions, folders[name])
    results = {(name, trial): [] for name, _ in variants for trial in trials}
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(args.jobs, 2)) as pool:
        for round_ in range(args.rounds):
            jobs = {pool.submit(play, trial, confs[name, trial], args.runs, args.vorntrial): (name, trial)
                    for trial in trials for name, _ in variants}
            for job in concurrent.futures.as_completed(jobs):
                results[jobs[job]].extend(job.result())
            print('round %d' % (round_ + 1), flush=True)
            for name, extra in variants:
                for trial in trials:
                    print('  %-12s %-12s %s' % (name, trial, summary(trial, results[name, trial])), flush=True)


if __name__ == '__main__':
    main()
