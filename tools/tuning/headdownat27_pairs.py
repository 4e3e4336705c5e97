#!/usr/bin/env python3
"""Main against this branch in the same minutes: one get-up trial set at a time, both at once.

    tools/tuning/headdownat27_pairs.py MAINCONF BRANCHCONF OUT TYPE TRIAL RIG RUNS [PAIR]

MAINCONF and BRANCHCONF are conf folders (main's from `git archive main conf | tar -x -C DIR`), RIG a
file name in their trials/ ("-" for the trial's own), PAIR the vorntrial --pair X,Y. Main runs on core
0, the branch on core 1 (build-lto's vorntrial). Prints per side: up / runs, time min / median / max,
up within 5 s, first tries (up under 3 s); logs go to OUT/main-... and OUT/branch-...
"""
import os
import re
import statistics
import subprocess
import sys

RUN = re.compile(r"run \d+/\d+\s+success (\d)\s.*?time ([\d.]+) s")


def command(conf, out, vtype, trial, rig, runs, pair):
    cmd = ['build-lto/tools/vorntrial', '--type', vtype, '-n', runs, '--logs', out]
    if rig != '-':
        cmd += ['--conf', os.path.join(conf, 'trials', rig)]
    if pair:
        cmd += ['--pair', pair]
    return cmd + [trial]


def summary(text):
    runs = [(m.group(1) == '1', float(m.group(2))) for m in map(RUN.search, text.splitlines()) if m]
    up = [t for ok, t in runs if ok]
    if not up:
        return f"0/{len(runs)}"
    return (f"{len(up)}/{len(runs)}, {min(up):.2f} / {statistics.median(up):.2f} / {max(up):.2f} s, "
            f"{sum(t <= 5 for t in up)}, {sum(t < 3 for t in up)}")


def main(argv):
    if len(argv) < 7:
        sys.exit(__doc__)
    mainconf, branchconf, out, vtype, trial, rig, runs = argv[:7]
    pair = argv[7] if len(argv) > 7 else ''
    tag = f"{trial}-{rig.replace('.xml', '')}-t{vtype}" + (f"-p{pair}" if pair else '')
    procs = []
    for core, side, conf in (('0', 'main', mainconf), ('1', 'branch', branchconf)):
        logs = os.path.join(out, f"{side}-{tag}")
        procs.append(subprocess.Popen(['taskset', '-c', core] + command(conf, logs, vtype, trial, rig, runs, pair),
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
    texts = [p.communicate()[0] for p in procs]
    for side, text in zip(('main', 'branch'), texts):
        with open(os.path.join(out, f"{side}-{tag}.txt"), 'w') as f:
            f.write(text)
    print(f"| {tag} | {summary(texts[0])} | {summary(texts[1])} |", flush=True)


if __name__ == '__main__':
    main(sys.argv[1:])
