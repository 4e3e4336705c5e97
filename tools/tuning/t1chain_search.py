#!/usr/bin/env python3
"""Random search over one of a body's own motions (conf/motions-type<N>.xml), each candidate played on
several sets, alone or with a second robot beside (vorntrial --pair), scored by first tries (up under
3 s) and, half, by runs up within 5 s. Made for type 1's motion from a fold whose back round began with
the knees tucked (the pair rigs: the fold comes over slowly there and the fold motion throws it back).

Run from the repository root after building vorntrial and vornagent (build-lto/), pinned to two cores:

  taskset -c 4,5 tools/tuning/t1chain_search.py --type 1 --motion standup.front-tuckedfold-traj \\
      --start-from standup.front-fold-traj --runs 6 --candidates 30 --log /tmp/t1chain.log \\
      "getup-back-kneeling -" "getup-back-kneeling 0.35,0" "getup-back-kneeling 0,0.35"

A set: CONF SPOT (a configuration of conf/trials, X,Y for --pair X,Y or - alone). Prints every
candidate's score and the best motion text; --write puts the best into conf/motions-type<N>.xml.
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import getup_search as gs  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('sets', nargs='+')
    parser.add_argument('--type', type=int, default=1)
    parser.add_argument('--motion', required=True, help='the own motion searched (added if the body lacks it)')
    parser.add_argument('--start-from', help='another own motion whose key frames start the search')
    parser.add_argument('--start', help='a motion text (key frames as in the motions file) to start from')
    parser.add_argument('--runs', type=int, default=6)
    parser.add_argument('--candidates', type=int, default=30)
    parser.add_argument('--sigma', type=float, default=8.0)
    parser.add_argument('--time-sigma', type=float, default=0.04)
    parser.add_argument('--share', type=float, default=0.3)
    parser.add_argument('--seed', type=int, default=1)
    parser.add_argument('--log')
    parser.add_argument('--write', action='store_true')
    parser.add_argument('--vorntrial', default=os.path.join(gs.ROOT, 'build-lto', 'tools', 'vorntrial'))
    args = parser.parse_args()
    rng = random.Random(args.seed)
    motions = gs.read_text(gs.motions_path(args.type))
    text = gs.read_text(args.start) if args.start else gs.own_motion(args.type, args.start_from or args.motion)
    if text is None:
        sys.exit('type %d has no motion %s' % (args.type, args.start_from or args.motion))
    joints, end = gs.parse_motion(text)
    getup = os.path.join(gs.CONF, 'getup.xml')
    folder = tempfile.mkdtemp(prefix='t1chain-')

    def note(line):
        print(line, flush=True)
        if args.log:
            with open(args.log, 'a') as f:
                f.write(line + '\n')

    def play_all(candidate, pool, tag):
        text = gs.with_own_motion(motions, args.motion, *candidate)
        jobs = []
        for index, played in enumerate(args.sets):
            conf_name, spot = played.split()
            sub = os.path.join(folder, '%s-%d' % (tag, index))
            os.makedirs(sub)
            conf = gs.trial_conf(conf_name, args.type, getup, text, sub)
            extra = ['--pair', spot] if spot != '-' else []
            jobs.append(pool.submit(gs.play, conf_name, conf, args.runs, args.vorntrial, None, extra))
        per_set = []
        for job in jobs:
            times = [r[1] for r in job.result() if r[0] and r[1] is not None]
            per_set.append((sum(t < 3 for t in times), sum(t <= 5 for t in times)))
        score = sum(first + 0.5 * five for first, five in per_set)
        return score, per_set

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            best = (joints, end)
            best_score, per_set = play_all(best, pool, 'start')
            note('start: score %.1f %s' % (best_score, per_set))
            for number in range(1, args.candidates + 1):
                candidate = gs.perturb(best[0], best[1], args.sigma, args.time_sigma, rng, args.share)
                score, per_set = play_all(candidate, pool, 'c%d' % number)
                note('candidate %d: score %.1f %s' % (number, score, per_set))
                if score > best_score:
                    best, best_score = candidate, score
                    note('best so far (%.1f):\n%s' % (score, gs.format_motion(*best)))
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    note('best (%.1f):\n%s' % (best_score, gs.format_motion(*best)))
    if args.write:
        with open(gs.motions_path(args.type), 'w') as f:
            f.write(gs.with_own_motion(motions, args.motion, *best))


if __name__ == '__main__':
    main()
