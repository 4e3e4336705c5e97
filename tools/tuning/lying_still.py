#!/usr/bin/env python3
"""Get-ups from lying still: the trial's tip keeps the robot lying (it outranks the stand-ups) until
--wait seconds after the player's first update (about 2.5 s on the ground with 6), then the
get-ups play from a body at rest, as after a failed try or after the referee moved it. The time is
still counted from lying, so it includes the wait.

Run from the repository root after building vorntrial and vornagent (build-lto/ by default):

  # the shipped motions, types 0 and 2, 10 runs each
  tools/tuning/lying_still.py --types 0,2 --runs 10
  # a front motion text in place of standup.front-traj (a body's own one where it has one)
  tools/tuning/lying_still.py --types 0,2 --motion-file front.txt

Results (getup-results.md): one line per type, up / runs, time min / median / max, every run.
"""
import argparse
import concurrent.futures
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

# The tip of every get-up trial: a Wait that tips the robot in the first 6 s.
TIPPING = '<param><time>6</time></param>'


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--types', default='0,2')
    parser.add_argument('--runs', type=int, default=10)
    parser.add_argument('--wait', type=float, default=6.0, help='seconds from the first update (0: as the trial is)')
    parser.add_argument('--trial', default='getup-front')
    parser.add_argument('--motion', default='standup.front-traj')
    parser.add_argument('--motion-file', help='a motion text played as --motion')
    parser.add_argument('--walk', action='store_true', help='walk once up instead of standing')
    parser.add_argument('--parallel', type=int, default=2)
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix='lying-still-')
    try:
        getup_xml = gs.read_text(os.path.join(gs.CONF, 'getup.xml'))
        candidate = gs.parse_motion(gs.read_text(args.motion_file)) if args.motion_file else None
        if candidate:
            getup_xml = gs.with_motion(getup_xml, args.motion, *candidate)
        getup_path = os.path.join(folder, 'getup.xml')
        with open(getup_path, 'w') as f:
            f.write(getup_xml)
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
            for t in (int(n) for n in args.types.split(',')):
                motions = gs.read_text(gs.motions_path(t)) if t > 0 and os.path.exists(gs.motions_path(t)) else None
                if candidate and motions and gs.own_motion(t, args.motion) is not None:
                    motions = gs.with_own_motion(motions, args.motion, *candidate)
                conf = gs.trial_conf(args.trial, t, getup_path, motions, folder, args.walk)
                text = gs.read_text(conf)
                if args.wait > 0:
                    if TIPPING not in text:
                        sys.exit('no tip in the %s trial' % args.trial)
                    text = text.replace(TIPPING, '<param><time>%g</time><capability high="3"/></param>' % args.wait)
                with open(conf, 'w') as f:
                    f.write(text)
                jobs[t] = pool.submit(gs.play, args.trial, conf, args.runs, args.vorntrial)
            for t, job in jobs.items():
                runs = job.result()
                times = sorted(r[1] for r in runs if r[0] and r[1] is not None)
                line = 'type %d: %d/%d' % (t, sum(r[0] for r in runs), len(runs))
                if times:
                    line += ', time %.2f / %.2f / %.2f s' % (times[0], statistics.median(times), times[-1])
                line += '  runs: ' + ' '.join('%.2f' % r[1] if r[0] and r[1] is not None else 'x' for r in runs)
                print(line, flush=True)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == '__main__':
    main()
