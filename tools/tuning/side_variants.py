#!/usr/bin/env python3
"""Plays variants of a body's side motion (standup.side-traj in conf/motions-type<N>.xml) on side rigs,
n runs each, and prints runs up, time min / median / max and first tries per rig and variant.

A variant names changes to the motion: "fallingup=0.7" (a child beside the key frames),
"shift=0.55:+0.04" (every key time after 0.55 s later by 0.04 s), "hold=0.3" (the first pose held
0.3 s longer: every key time later by that, the first key frame kept at 0 s), "scale=0.4:0.9" (the key
times after 0.4 s played 0.9 times as long; "scale=0.4:0.9:1.5" only up to 1.5 s, the later ones shifted), "joint=5@0.00:-60" (the
angle of the first key point at that time), joined with ","; "base" plays the shipped motion.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  tools/tuning/side_variants.py --type 3 --runs 10 --rig getup-side-kneeling,getup-side-left-kneeling \\
      base fallingup=0.7 shift=0.55:+0.04

What was measured: getup-results.md.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402
from paired_trial import summary  # noqa: E402

MOTION = 'standup.side-traj'
BLOCK = re.compile(r'(<motion id="%s">)(.*?)(</motion>)' % re.escape(MOTION), re.S)


def variant_text(motions_xml, spec):
    """The body's motions with the side motion changed as `spec` says."""
    found = BLOCK.search(motions_xml)
    block = found.group(2)
    if spec == 'base':
        return motions_xml
    joints, end = gs.parse_motion(gs.own_motion_pattern(MOTION).search(motions_xml).group(2))
    for change in spec.split(','):
        key, value = change.split('=', 1)
        if key == 'shift':
            after, by = (float(v) for v in value.split(':'))
            joints, end = gs.shifted(joints, end, after, by)
        elif key == 'hold':
            joints, end = gs.delayed(joints, end, float(value))
        elif key == 'scale':
            parts = [float(v) for v in value.split(':')]
            joints, end = gs.scaled(joints, end, parts[1], parts[0], parts[2] if len(parts) > 2 else None)
        elif key == 'joint':
            where, angle = value.split(':')
            joint, time = where.split('@')
            points = [p for p in joints[int(joint)] if abs(p[0] - float(time)) < 1e-6]
            if not points:
                sys.exit('no key point %s' % value)
            points[0][1] = float(angle)
        else:
            block, n = re.subn(r'<%s>[^<]*</%s>' % (key, key), '<%s>%s</%s>' % (key, value, key), block)
            if not n:
                sys.exit('no <%s> in %s' % (key, MOTION))
    motions_xml = motions_xml[:found.start(2)] + block + motions_xml[found.end(2):]
    return gs.with_own_motion(motions_xml, MOTION, joints, end)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--type', type=int, default=3)
    parser.add_argument('--rig', required=True, help='comma-separated configurations of conf/trials')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--first', type=float, default=3.0)
    parser.add_argument('--parallel', type=int, default=2)
    parser.add_argument('--logs', help='keep the runs\' output under this folder')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    parser.add_argument('variants', nargs='+')
    args = parser.parse_args()
    shipped = gs.read_text(gs.motions_path(args.type))
    getup_path = os.path.join(gs.CONF, 'getup.xml')
    folder = tempfile.mkdtemp(prefix='side-variants-')
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.parallel) as pool:
            jobs = []
            for v, spec in enumerate(args.variants):
                sub = os.path.join(folder, str(v))
                os.mkdir(sub)
                motions = variant_text(shipped, spec)
                for rig in args.rig.split(','):
                    conf = gs.trial_conf(rig, args.type, getup_path, motions, sub)
                    logs = os.path.join(args.logs, '%d-%s' % (v, rig)) if args.logs else None
                    jobs.append((spec, rig, pool.submit(gs.play, rig, conf, args.runs, args.vorntrial, logs)))
            for spec, rig, job in jobs:
                print('%-40s %-28s %s' % (spec, rig, summary(job.result(), args.first)), flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
