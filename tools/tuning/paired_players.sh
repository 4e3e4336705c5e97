#!/usr/bin/env bash
# Plays get-up trial sets with two player programs at the same time (main's build and this tree's, say),
# so that a change of the player's code is compared in the same minutes; the configuration is this
# tree's for both. Per set: runs up / runs started, time min / median / max, first tries (up under 3 s),
# and the front rounds that began after the roll (start from-roll) with the knees as the roll began.
#
# Usage: tools/tuning/paired_players.sh MAIN_PLAYER NEW_PLAYER LOGDIR "TYPE CONF TRIAL" ...
#   CONF: a file of conf/trials, or - for the trial's own; e.g.
#   tools/tuning/paired_players.sh /tmp/main/vornagent build-lto/agent/vornagent /tmp/p \
#       "1 conf/trials/getup-side-crouched.xml getup-side" "1 - getup-side-left"
# Runs n = 10 (RUNS=N to change) under taskset -c 2-7, two trial processes at once.
set -euo pipefail
[ $# -lt 4 ] || [ "${1:-}" = --help ] && { sed -n '2,/^set /s/^# \?//p' "$0"; [ "${1:-}" = --help ]; exit; }
cd "$(dirname "$0")/../.."
main=$1 new=$2 logs=$3
shift 3
runs=${RUNS:-10}

play() { # LABEL PLAYER TYPE CONF TRIAL
  local args=(--type "$3" -n "$runs" --logs "$logs/$1" --player "$2")
  [ "$4" != - ] && args+=(--conf "$4")
  taskset -c 2-7 build-lto/tools/vorntrial "${args[@]}" "$5" >"$logs/$1.out" 2>&1 || true
}

summary() { # LABEL
  local out=$logs/$1.out started
  # A run whose server or player failed has no "success" figure: not started.
  started=$(grep -c " run [0-9]*/[0-9]* *success" "$out" || true)
  grep " run [0-9]*/[0-9]* *success 1 " "$out" | sed 's/.* time \([0-9.]*\) s.*/\1/' | sort -n |
    awk -v started="$started" -v all="$(grep -c " run [0-9]*/[0-9]* " "$out" || true)" '
      { t[++n] = $1; if ($1 < 3) first++ }
      END { printf "%d/%d", n, started
            if (n) printf ", %.2f / %.2f / %.2f s", t[1], n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2, t[n]
            printf " (%d first)", first
            if (all > started) printf ", %d not started", all - started }'
  # The knees as the roll began are those of the side round just before a front round from the roll.
  local rolled
  rolled=$(cat "$logs/$1"/*/*.err 2>/dev/null | grep -o "side round [0-9]*,.*knees -\?[0-9]* deg\|front round [0-9]*,.*from-roll" |
    awk '/side round/ { k = $0; sub(/.*knees /, "", k); sub(/ deg.*/, "", k) } /from-roll/ { print k }' | sort -n | uniq -c |
    awk '{ printf "%s%d x %s", n++ ? ", " : "", $1, $2 }')
  [ -n "$rolled" ] && printf "; front after the roll, knees as it began: %s" "$rolled"
  echo
}

mkdir -p "$logs"
for set in "$@"; do
  read -r type conf trial <<<"$set"
  name=t$type-$(basename "${conf%.xml}")-$trial
  play "$name-main" "$main" "$type" "$conf" "$trial" &
  play "$name-new" "$new" "$type" "$conf" "$trial" &
  wait
  echo "type $type ${conf/#-/$trial}: main $(summary "$name-main") | new $(summary "$name-new")"
done
