#!/usr/bin/env bash
# Paired get-up sets: each set played on main's build and on this tree's at the same time (one trial
# process each), then both summaries (tools/tuning/pair_getups.sh's figures: up / runs, time min /
# median / max, up within 5 s, first tries under 3 s).
#
# Usage: MAIN=PATH tools/tuning/kneel26_pairs.sh LOGDIR "TYPE TRIAL SPOT [CONF]" ...
#   MAIN: main's vornagent (a copy built from main); SPOT and CONF as for pair_getups.sh, e.g.
#   MAIN=/tmp/main-vornagent tools/tuning/kneel26_pairs.sh /tmp/k "0 getup-front - getup-front-kneel-forward"
# RUNS=N runs a set (default 10), CORES=LIST (default 0,1) for both processes.
set -euo pipefail
[ $# -lt 2 ] || [ "${1:-}" = --help ] && { sed -n '2,/^set /s/^# \?//p' "$0"; [ "${1:-}" = --help ]; exit; }
cd "$(dirname "$0")/../.."
: "${MAIN:?MAIN: the vornagent built from main}"
logs=$1
shift
export RUNS=${RUNS:-10} CORES=${CORES:-0,1}
for set in "$@"; do
  PLAYER=$MAIN tools/tuning/pair_getups.sh "$logs/main" "$set" >/dev/null &
  PLAYER= tools/tuning/pair_getups.sh "$logs/branch" "$set" >/dev/null
  wait
  printf 'main   '
  SUMMARY=1 tools/tuning/pair_getups.sh "$logs/main" "$set"
  printf 'branch '
  SUMMARY=1 tools/tuning/pair_getups.sh "$logs/branch" "$set"
done
