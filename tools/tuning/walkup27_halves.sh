#!/bin/bash
# Halves against the standing team, main and a branch side by side (one of each at a time, both on the
# same two cores), N pairs, logs kept in OUT/main-K and OUT/branch-K.
#   tools/tuning/walkup27_halves.sh MAINDIR BRANCHDIR OUT N CORES   (DIRs hold vorntrial and vornagent)
# e.g. tools/tuning/walkup27_halves.sh /tmp/main /tmp/branch /tmp/halves 6 6,7
# Then tools/tuning/halves26_restarts.py OUT/main-*/match-1 and OUT/branch-*/match-1.
main=$1 branch=$2 out=$3 n=$4 cores=$5
conf=$(dirname "$0")/../../conf/trials/standing-team.xml
mkdir -p "$out"
for k in $(seq 1 "$n"); do
  for side in main branch; do
    dir=$main
    [ "$side" = branch ] && dir=$branch
    taskset -c "$cores" "$dir/vorntrial" match --game-time 300 --opponent-conf "$conf" \
      --logs "$out/$side-$k" > "$out/$side-$k.out" 2>&1 &
  done
  wait
done
