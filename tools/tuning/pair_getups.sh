#!/usr/bin/env bash
# Plays get-up trial sets with a second robot beside the measured one (vorntrial --pair) or alone, two
# trial processes at once, and prints per set: runs up / runs started, time min / median / max, runs up
# within 5 s, first tries (up under 3 s) and how far apart the two came to lie (other lay, min / max).
#
# Usage: tools/tuning/pair_getups.sh LOGDIR "TYPE TRIAL SPOT [CONF]" ...
#   SPOT: X,Y for --pair X,Y, or - for the robot alone; CONF: a configuration of conf/trials that tips
#   the robot over for TRIAL (getup-front-kneeling, ...), else the trial's own; e.g.
#   tools/tuning/pair_getups.sh /tmp/p "3 getup-front -0.35,0" "3 getup-front 0,0.35 getup-front-kneeling"
# Runs n = 10 (RUNS=N to change) under taskset -c 2,3 (CORES=LIST to change); the build in build-lto/.
# MOTIONS=FILE plays FILE as the robot type's own motions instead of conf/motions-type<N>.xml (a
# variant, or a copy of main's, so both sides of a comparison are made the same way). SUMMARY=1 only
# prints the summary of sets played before. PLAYER=PATH plays that vornagent (another build, say main's)
# instead of the one beside vorntrial.
set -euo pipefail
[ $# -lt 2 ] || [ "${1:-}" = --help ] && { sed -n '2,/^set /s/^# \?//p' "$0"; [ "${1:-}" = --help ]; exit; }
cd "$(dirname "$0")/../.."
logs=$1
shift
mkdir -p "$logs"
export RUNS=${RUNS:-10} CORES=${CORES:-2,3} LOGS=$logs PLAYER=${PLAYER:-}

label() { # TYPE TRIAL SPOT [CONF]
  echo "t$1-$2-${3/,/_}${4:+-$4}"
}

play() { # TYPE TRIAL SPOT [CONF]
  local name args=(-n "$RUNS") conf=${4:-}
  name=$(label "$@")
  [ "$3" != - ] && args+=(--pair "$3")
  [ -n "${PLAYER:-}" ] && args+=(--player "$PLAYER")
  if [ -n "${MOTIONS:-}" ]; then
    mkdir -p "$LOGS/conf-$name"
    args+=(--conf "$(python3 -c 'import sys; sys.path.insert(0, "tools/tuning"); import getup_search as gs
print(gs.trial_conf(sys.argv[1], int(sys.argv[2]), gs.os.path.join(gs.CONF, "getup.xml"), gs.read_text(sys.argv[3]), sys.argv[4]))' \
      "${conf:-$2}" "$1" "$MOTIONS" "$LOGS/conf-$name")")
  else
    args+=(--type "$1")
    [ -n "$conf" ] && args+=(--conf "conf/trials/$conf.xml")
  fi
  taskset -c "$CORES" build-lto/tools/vorntrial "${args[@]}" --logs "$LOGS/$name" "$2" >"$LOGS/$name.out" 2>&1 || true
}
export -f play label

# SUMMARY=1: only the summary of sets played before.
[ -n "${SUMMARY:-}" ] || printf '%s\n' "$@" | xargs -P 2 -I{} bash -c 'play {}'

for set in "$@"; do
  out=$logs/$(label $set).out
  printf '%-52s ' "$set"
  # A run whose server or player failed has no "success" figure: not started.
  started=$(grep -cE " run [0-9]+/[0-9]+ +success" "$out" || true)
  lay=$({ grep -E " run [0-9]+/[0-9]+ " "$out" | grep -o "other lay [-0-9.]*" || true; } | awk '{ print $3 }' | sort -g | sed -n '1p;$p' | tr '\n' ' ')
  { grep -E " run [0-9]+/[0-9]+ +success 1 " "$out" || true; } | sed 's/.* time \([0-9.]*\) s.*/\1/' | sort -g |
    awk -v started="$started" -v lay="$lay" '
      { t[++n] = $1; if ($1 <= 5) five++; if ($1 < 3) first++ }
      END {
        printf "%d/%d", n, started
        if (n) printf ", %.2f / %.2f / %.2f s", t[1], n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2, t[n]
        printf ", %d within 5 s, %d first", five, first
        split(lay, l, " ")
        if (l[1] != "") printf ", other lay %+.2f..%+.2f s", l[1], l[2] != "" ? l[2] : l[1]
        printf "\n"
      }'
done
