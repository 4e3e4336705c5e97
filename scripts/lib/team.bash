# What scripts/team-start and scripts/team-stop share; sourced, not run.

# Exits (status 2) when the option has no value after it. Arguments: the script's name, the option,
# the count of arguments left with the option itself.
require_value() {
  [ "$3" -ge 2 ] || { echo "$1: $2 needs a value" >&2; exit 2; }
}

# Exits (status 2) unless the team name is letters, digits, - and _ only: it names a folder, and a
# path must not lead elsewhere. Arguments: the script's name, the team name.
check_team_name() {
  case "$2" in
  '' | *[!A-Za-z0-9_-]*) echo "$1: a team name is letters, digits, - and _ only" >&2; exit 2 ;;
  esac
}

# Prints what tells a process from any later one with the same id: its start time (clock ticks
# after the boot, the 22nd field of /proc/PID/stat) and the boot's id. Prints nothing and fails
# once it has ended, its end not yet collected included.
process_identity() {
  local stat fields boot
  case "$1" in '' | *[!0-9]*) return 1 ;; esac
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r boot </proc/sys/kernel/random/boot_id
  # The program's name, the 2nd field, may hold spaces and brackets: the 3rd starts after the last ')'.
  read -ra fields <<<"${stat##*)}"
  [ "${#fields[@]}" -ge 20 ] && [ "${fields[0]}" != Z ] || return 1
  echo "${fields[19]} $boot"
}

# Whether a line of a pid file ("PID START BOOT") names a process that runs still, the same one.
kept_process_runs() {
  local now
  now="$(process_identity "$1")" && [ "$now" = "$2 $3" ]
}
