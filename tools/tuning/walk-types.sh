#!/usr/bin/env bash
# Walk trials on each robot type: the walk trial's configuration on the body of each type in turn.
#   tools/tuning/walk-types.sh [RUNS] [TYPES...]     e.g. tools/tuning/walk-types.sh 5 0 1 2 3
# Run from the repository root after building vorntrial and vornagent in build/. The trial for type
# N plays conf/trials/walk.xml with conf/agentmodel-typeN.xml in place of its body and the body's own
# motions (conf/motions-typeN.xml: its own numbers for the gait) (a small wrapper configuration in a
# temporary folder); figures go to standard output, one summary per type.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-5}
shift || true
types=("${@:-0 1 2 3}")
root=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for type in ${types[*]}; do
  conf="$work/walk-type$type.xml"
  # The body's own motions carry its own numbers for the gait, where it has them.
  motions=""
  if [ -f "$root/conf/motions-type$type.xml" ]; then
    motions="<xi:include href=\"$root/conf/motions-type$type.xml\" xpointer=\"xpointer(/motions/node())\"/>"
  fi
  cat >"$conf" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<conf xmlns:xi="http://www.w3.org/2001/XInclude">
  <xi:include href="$root/conf/trials/walk.xml" xpointer="xpointer(/conf/*[not(self::agentmodel)])"/>
  <xi:include href="$root/conf/agentmodel-type$type.xml"/>
  $motions
</conf>
XML
  echo "== walk on robot type $type"
  build/tools/vorntrial -n "$runs" --conf "$conf" walk | sed -n '/^trial /,$p'
done
