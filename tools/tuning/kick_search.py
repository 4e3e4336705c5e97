"""Tunes the key-frame kick on the league's server with the trial tool.

Run from the worktree root after building vorntrial and vornagent into build/:

    python3 tools/tuning/kick_search.py --type 0 --runs 4 --iterations 30 --parallel 2
    python3 tools/tuning/kick_search.py --type 0 --eval --runs 10          # the current numbers
    python3 tools/tuning/kick_search.py --sweep hit_hip=50,60,70,80 --runs 4
    python3 tools/tuning/kick_search.py --type 3 --write   # kick_best-type3.json into motions-type3.xml

Each candidate gets a copy of conf/ with its motions written into kick-behaviors.xml (and, for
robot types 1-3, the kick trial's body swapped for that type's), then `vorntrial kick -n RUNS`
(sync mode) with that copy. A run scores its distance, a third of it when the ball went more than
15 degrees off, half of that when the player fell; a candidate scores the median of its runs. The search is a
(1+1) local search: a few numbers changed at a time, kept when the score rises; the numbers in the
lead are run again until they have three times the runs, so a lucky few runs do not hold it. Every evaluation
is appended to tools/tuning/kick_results.txt (numbers, distances, direction errors, falls).
"""
import argparse
import concurrent.futures
import csv
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kickmotion  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESULTS = os.path.join(ROOT, "tools", "tuning", "kick_results.txt")
BEST = os.path.join(ROOT, "tools", "tuning", "kick_best.json")
TOOL = os.path.join(ROOT, "build", "tools", "vorntrial")

# How far one search step moves each number.
STEPS = {
    "hip": 4, "knee": 6, "ankle": 4, "shift": 2, "shift_ankle": 2, "lean": 3,
    "back_hip": 6, "back_knee": 8, "back_ankle": 6,
    "hit_hip": 6, "hit_knee": 6, "hit_ankle": 6,
    "t_stand": 0.05, "t_shift": 0.05, "t_back": 0.05, "t_hit": 0.05, "hold": 0.04,
    "gain": 0.04, "kick_roll": 2, "lunge_hip": 4, "lunge": 3, "lunge_knee": 4, "lunge_lead": 0.03,
}
# With --box the search moves where the kick fires and where the player stands for it too.
BOX_STEPS = {"box_x0": 0.01, "box_x1": 0.01, "box_y0": 0.01, "box_y1": 0.01, "req_x": 0.01, "req_y": 0.01}
LIMITS = {"hip": (-20, 90), "back_hip": (-25, 60), "hit_hip": (10, 100), "knee": (-120, 0),
          "back_knee": (-130, 0), "hit_knee": (-60, 0), "ankle": (-40, 70), "back_ankle": (-40, 70),
          "hit_ankle": (-40, 70), "shift": (0, 20), "shift_ankle": (0, 20), "lean": (-15, 15),
          "gain": (0.08, 0.5), "kick_roll": (-10, 15),
          "lunge_hip": (-40, 10), "lunge": (-20, 20), "lunge_knee": (-20, 40), "lunge_lead": (0, 0.3)}


def valid(p):
    box = dict(kickmotion.BOX)
    box.update({k: v for k, v in p.items() if k in box})
    return (0 < p["t_stand"] < p["t_shift"] < p["t_back"] < p["t_hit"] and p["hold"] > 0.02
            and box["box_x0"] < box["box_x1"] and box["box_y0"] < box["box_y1"])


def prepare(p, robot_type, folder):
    conf = os.path.join(folder, "conf")
    shutil.copytree(os.path.join(ROOT, "conf"), conf)
    kickmotion.write(os.path.join(conf, "kick-behaviors.xml"), p)
    if any(k in kickmotion.BOX for k in p):
        kickmotion.write_box(conf, p)
    trial = os.path.join(conf, "trials", "kick.xml")
    if robot_type:
        with open(trial) as f:
            text = f.read()
        text = text.replace('href="../agentmodel.xml"', 'href="../agentmodel-type%d.xml"' % robot_type)
        with open(trial, "w") as f:
            f.write(text)
    return trial


def evaluate(p, robot_type, runs, label=""):
    folder = tempfile.mkdtemp(prefix="kick-search-")
    try:
        trial = prepare(p, robot_type, folder)
        table = os.path.join(folder, "runs.csv")
        subprocess.run([TOOL, "kick", "-n", str(runs),
                        "--conf", trial, "--csv", table],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60 * runs + 120)
        dist, err, falls = {}, {}, {}
        with open(table) as f:
            for row in csv.DictReader(f):
                r = int(row["run"])
                if row["figure"] == "distance":
                    dist[r] = float(row["value"])
                elif row["figure"] == "direction error":
                    err[r] = float(row["value"])
                elif row["figure"] == "falls":
                    falls[r] = int(row["value"])
    except (subprocess.TimeoutExpired, OSError) as e:
        print("evaluation failed:", e, file=sys.stderr)
        dist, err, falls = {}, {}, {}
        label += " failed"
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    scores = []
    for r in range(1, runs + 1):
        d = dist.get(r, 0.0)
        off = abs(err.get(r, 180.0)) > 15
        scores.append((d / 3 if off else d) * (0.5 if falls.get(r, 0) > 0 else 1))
    result = {
        "type": robot_type, "label": label, "score": statistics.median(scores), "scores": scores,
        "distance": [round(dist.get(r, 0.0), 2) for r in range(1, runs + 1)],
        "error": [round(err[r], 1) if r in err else None for r in range(1, runs + 1)],
        "falls": [falls.get(r, 0) for r in range(1, runs + 1)],
        "params": p,
    }
    with open(RESULTS, "a") as f:
        f.write(json.dumps(result) + "\n")
    return result


def merged(a, b):
    """The runs of two evaluations of the same numbers as one."""
    r = dict(a)
    for key in ("distance", "error", "falls", "scores"):
        r[key] = a[key] + b[key]
    r["score"] = statistics.median(r["scores"])
    return r


def summary(r):
    d = sorted(r["distance"])
    within = sum(1 for e in r["error"] if e is not None and abs(e) <= 15)
    return "score %.2f  distance min/median/max %.2f/%.2f/%.2f  within 15 deg %d of %d  falls %d" % (
        r["score"], d[0], statistics.median(d), d[-1], within, len(d), sum(r["falls"]))


def mutate(p, rng, count, steps):
    q = dict(p)
    for key in rng.sample(sorted(steps), count):
        q[key] = q.get(key, kickmotion.BOX.get(key, 0.0)) + rng.gauss(0, steps[key])
        lo, hi = LIMITS.get(key, (-1e9, 1e9))
        q[key] = round(min(hi, max(lo, q[key])), 4)
    return q


def main():
    global TOOL
    ap = argparse.ArgumentParser()
    ap.add_argument("--type", type=int, default=0)
    ap.add_argument("--runs", type=int, default=4)
    ap.add_argument("--iterations", type=int, default=20)
    ap.add_argument("--parallel", type=int, default=2)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--start", help="JSON file of numbers to start from (default: the type's best file, "
                    "kick_best.json for type 0 and kick_best-typeN.json for type N, else kick_best.json)")
    ap.add_argument("--box", action="store_true", help="search the kick box and standing place too")
    ap.add_argument("--write", action="store_true",
                    help="write the start into the shipped configuration: type 0's motion into "
                    "kick-behaviors.xml, type N's into motions-typeN.xml")
    ap.add_argument("--eval", action="store_true", help="only evaluate the start")
    ap.add_argument("--sweep", help="NAME=v1,v2,... : evaluate the start with each value")
    ap.add_argument("--tool", default=TOOL, help="the trial tool (default build/tools/vorntrial)")
    args = ap.parse_args()
    TOOL = args.tool
    args.parallel = min(args.parallel, 2)

    best_file = BEST if args.type == 0 else BEST.replace(".json", "-type%d.json" % args.type)
    start = dict(kickmotion.BASE)
    # A type without numbers of its own kicks with type 0's.
    path = args.start or next((f for f in (best_file, BEST) if os.path.exists(f)), None)
    if path:
        with open(path) as f:
            start.update(json.load(f))

    if args.write:
        conf = os.path.join(ROOT, "conf")
        if args.type == 0:
            kickmotion.write(os.path.join(conf, "kick-behaviors.xml"), start)
        else:
            kickmotion.write_type(os.path.join(conf, "motions-type%d.xml" % args.type), start)
        return
    steps = dict(STEPS, **BOX_STEPS) if args.box else STEPS
    pool = concurrent.futures.ThreadPoolExecutor(args.parallel)
    if args.eval:
        print(summary(evaluate(start, args.type, args.runs, "eval")))
        return
    if args.sweep:
        name, values = args.sweep.split("=")
        cands = []
        for v in values.split(","):
            q = dict(start)
            q[name] = float(v)
            cands.append(q)
        futures = [pool.submit(evaluate, q, args.type, args.runs, "sweep %s=%s" % (name, q[name])) for q in cands]
        for q, fut in zip(cands, futures):
            print("%s=%g: %s" % (name, q[name], summary(fut.result())), flush=True)
        return

    rng = random.Random(args.seed)
    best = evaluate(start, args.type, args.runs, "start")
    print("start:", summary(best), flush=True)
    for it in range(args.iterations):
        # A lucky few runs must not hold the lead: the leader is run again until it has three times
        # the runs of a candidate, and scores the median of all of them.
        recheck = len(best["scores"]) < 3 * args.runs
        cands = []
        while len(cands) < max(1, args.parallel - recheck):
            q = mutate(best["params"], rng, rng.choice([1, 2, 3]), steps)
            if valid(q):
                cands.append(q)
        jobs = [(q, "search") for q in cands] + ([(best["params"], "recheck")] if recheck else [])
        results = list(pool.map(lambda job: evaluate(job[0], args.type, args.runs, job[1]), jobs))
        if recheck:
            again = results.pop()
            # A run of the tool that failed says nothing about the numbers.
            if not again["label"].endswith("failed"):
                best = merged(best, again)
        top = max(results, key=lambda r: r["score"])
        if top["score"] > best["score"]:
            best = top
            with open(best_file, "w") as f:
                json.dump(best["params"], f, indent=1)
            print("%d better:" % it, summary(best), flush=True)
        else:
            print("%d no better (%.2f)" % (it, top["score"]), flush=True)
    print("best:", summary(best))
    print(json.dumps(best["params"]))


if __name__ == "__main__":
    main()
