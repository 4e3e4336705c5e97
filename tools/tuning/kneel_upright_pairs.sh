#!/usr/bin/env bash
# Plays one trial set with two player builds at once (a paired before/after) and prints per build:
# runs up / runs started, time from lying min / median / max, within 5 s, first tries (under 3 s), and
# "up at" (seconds from the game's start to standing) min / median / max with the runs up by UPBY s.
#
# Usage: tools/tuning/kneel_upright_pairs.sh OUTDIR PLAYER_A PLAYER_B VORNTRIAL-ARGS...
#   e.g. tools/tuning/kneel_upright_pairs.sh /tmp/k /tmp/main/vornagent build-lto/agent/vornagent \
#          -n 10 --type 0 --conf conf/trials/getup-front-kneel-upright.xml getup-front
# Runs under taskset -c 2,3 (CORES=LIST to change); UPBY defaults to 6.0 (the rig drops at ~2.9 s).
set -euo pipefail
[ $# -lt 4 ] && { sed -n '2,/^set /s/^# \?//p' "$0"; exit 1; }
cd "$(dirname "$0")/../.."
out=$1 a=$2 b=$3
shift 3
mkdir -p "$out"
CORES=${CORES:-2,3}
taskset -c "$CORES" build-lto/tools/vorntrial --player "$a" "$@" --logs "$out/a" >"$out/a.out" 2>&1 &
taskset -c "$CORES" build-lto/tools/vorntrial --player "$b" "$@" --logs "$out/b" >"$out/b.out" 2>&1 || true
wait || true

column() { # FILE FIELD: the successful runs' figure FIELD ("time" or "up at"), sorted
  { grep -E " run [0-9]+/[0-9]+ +success 1 " "$1" || true; } | grep -o " $2 [0-9.]*" | awk '{ print $NF }' | sort -g
}

summary() { # FIGURES... (sorted) LIMIT LABEL: min / median / max and how many are at most LIMIT
  awk -v limit="$1" -v label="$2" '
    { v[++n] = $1; if ($1 <= limit) within++ }
    END { if (n) printf "%.2f / %.2f / %.2f s, %d %s", v[1], n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[n], within, label }'
}

stats() { # FILE
  local started up first
  started=$(grep -cE " run [0-9]+/[0-9]+ +success" "$1" || true)
  up=$(column "$1" time | wc -l)
  first=$(column "$1" time | awk '$1 < 3' | wc -l)
  printf '%d/%d, %s, %d first; up at %s\n' "$up" "$started" "$(column "$1" time | summary 5 "within 5 s")" "$first" \
    "$(column "$1" "up at" | summary "${UPBY:-6.0}" "by ${UPBY:-6.0} s")"
}
printf 'A %s: %s' "$a" "$(stats "$out/a.out")"
printf '\nB %s: %s\n' "$b" "$(stats "$out/b.out")"
