#!/usr/bin/env python3
"""Per-run times of a getup set beside the first fold's turn rate: plays type 1's rig with a candidate
front motion (key frames as in the motions file) as the body's MOTION (default
standup.front-tuckedfold-traj, which the pair rig's first fold gets; "main" plays none), keeps
the players' logs and prints every run's time with its first fold (turn rate, slow under 250 deg/s),
then min / median / max, within 5 s and first tries for the slow-fold runs and the rest apart.

  taskset -c 4,5 tools/tuning/slowfold27_times.py --runs 20 --logs /tmp/sf27 main tools/tuning/tipc_slowfold27.txt

tipc_slowfold27.txt: the right leg opens and straightens, the left arm pushes down (lies back with
straight knees, so the next back round holds nothing).
"""
import argparse
import concurrent.futures
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402

ROUND = re.compile(r'(back|front|side) round \d+.*?front start ([a-z-]+), knees (-?\d+) deg.*?gyro (\d+)')


def first_fold(path):
    """The turn rate as the first front round from the fold starts, or None."""
    if not os.path.exists(path):
        return None
    for line in open(path, errors='replace'):
        found = ROUND.search(line)
        if found and found.group(1) == 'front' and found.group(2) == 'from-back':
            return int(found.group(4))
    return None


def line(times):
    if not times:
        return '-'
    times = sorted(times)
    return '%d runs, %.2f / %.2f / %.2f s, %d within 5 s, %d first' % (
        len(times), times[0], times[len(times) // 2], times[-1], sum(t <= 5 for t in times),
        sum(t < 3 for t in times))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    gs.pair_rig_arguments(parser, 20)
    parser.add_argument('--motion', default='standup.front-tuckedfold-traj')
    args = parser.parse_args()
    own = gs.read_text(gs.motions_path(1))
    folder = tempfile.mkdtemp(prefix='slowfold27-')
    extra = ['--pair', args.spot] if args.spot != '-' else []
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        jobs = {}
        for path in args.candidates:
            name = 'main' if path == 'main' else os.path.splitext(os.path.basename(path))[0]
            # The same candidate twice: a second set of its own.
            while name in jobs:
                name += "'"
            motions = own
            if path != 'main':
                joints, end = gs.parse_motion(gs.read_text(path))
                motions = gs.with_own_motion(own, args.motion, joints, end)
            jobs[name] = gs.submit_on_rig(pool, args, folder, name, motions, extra)
        for name, (logs, job) in jobs.items():
            runs = job.result()
            slow, rest = [], []
            for number, run in enumerate(runs, 1):
                rate = first_fold(os.path.join(logs, '%s-%d' % (gs.trial_played(args.conf), number),
                                               'Vornmantle-1.err'))
                time = run[1] if run[0] and run[1] is not None else 30.0
                (slow if rate is not None and rate < 250 else rest).append(time)
            print('== %s (%s %s): all %s | slow first fold %s | others %s' % (
                name, args.conf, args.spot, line(slow + rest), line(slow), line(rest)), flush=True)


if __name__ == '__main__':
    main()
