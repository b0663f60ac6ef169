#!/usr/bin/env bash
# limit-sweep.sh [--from MB] [--to MB] [--step MB] DRILL
# Starts DRILL under each address-space limit (ulimit -v) from 10 to 100 MB, one MB apart unless
# the options say otherwise, all on one private virtual display (scripts/with-xvfb.sh), and
# tells for each limit how the start ended:
#   window   the main window came up and the drill was still running a second later
#   failure  exit code 1 with the start-up failure report ("Application Error: ...") on stderr
#   loader   the dynamic loader could not map the libraries (exit code 127): nothing of the
#            program ran, and nothing of it can do better
#   signal   killed by a signal, before or after its window came up
#   other    anything else: another exit code, exit code 1 without the report, neither a
#            window nor an end within the time allowed
# Ends with 1 when any limit gave a signal or something else, 0 otherwise; 2 on bad usage.
set -u

usage() {
  echo "usage: limit-sweep.sh [--from MB] [--to MB] [--step MB] DRILL" >&2
  exit 2
}

from=10 to=100 step=1
while [ $# -gt 1 ]; do
  case "$1" in
    --from | --to | --step)
      [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage
      case "$1" in
        --from) from=$2 ;;
        --to) to=$2 ;;
        --step) step=$2 ;;
      esac
      shift 2
      ;;
    *) break ;;
  esac
done
[ $# = 1 ] || usage
[ "$from" -le "$to" ] || usage
drill=$1
[ -x "$drill" ] || { echo "limit-sweep: $drill is not an executable" >&2; exit 2; }
command -v xdotool >/dev/null ||
  { echo "limit-sweep: xdotool is not installed; run scripts/install-deps.sh" >&2; exit 2; }

# The sweep itself runs on the display that with-xvfb.sh sets up for it.
if [ -z "${LIMIT_SWEEP_ON_DISPLAY:-}" ]; then
  LIMIT_SWEEP_ON_DISPLAY=1 exec "$(dirname "$0")/with-xvfb.sh" -- \
    "$0" --from "$from" --to "$to" --step "$step" "$drill"
fi

# How long one start may take to show its window or end. Generous: the machine may be busy.
readonly WaitSeconds=20
scratch=$(mktemp -d "${TMPDIR:-/tmp}/limit-sweep.XXXXXX")
pid=''
# shellcheck disable=SC2317 # called by the trap below
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

running() { kill -0 "$pid" 2>/dev/null; }
has_window() { xdotool search --onlyvisible --pid "$pid" --class '^evens$' >/dev/null 2>&1; }

# outcome_of STATUS: the class of an ending with that exit status; its stderr is in err.
outcome_of() {
  if [ "$1" -gt 128 ]; then
    echo "signal $(kill -l "$(($1 - 128))" 2>/dev/null || echo "$(($1 - 128))")"
  elif [ "$1" = 1 ] && grep -q '^Application Error: ' "$scratch/err"; then
    echo failure
  elif [ "$1" = 127 ] && grep -q 'error while loading shared libraries' "$scratch/err"; then
    echo loader
  else
    echo "other (exit code $1)"
  fi
}

# start_at MB: starts the drill under that limit and prints how the start ended.
start_at() {
  local kb=$(($1 * 1024)) outcome='' status
  (ulimit -v "$kb" && exec "$drill") >/dev/null 2>"$scratch/err" </dev/null &
  pid=$!
  for _ in $(seq $((WaitSeconds * 20))); do
    running || break
    if has_window; then
      # A start that paints its window may still run out while it does.
      sleep 1
      running && outcome=window
      break
    fi
    sleep 0.05
  done
  if [ -z "$outcome" ] && running; then
    outcome='other (no window and no end)'
  fi
  if [ -n "$outcome" ]; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    status=$?
    outcome=$(outcome_of "$status")
  fi
  pid=''
  echo "$outcome"
}

declare -A counts=()
bad=0
for mb in $(seq "$from" "$step" "$to"); do
  outcome=$(start_at "$mb")
  class=${outcome%% *}
  counts[$class]=$((${counts[$class]:-0} + 1))
  line="$mb MB: $outcome"
  case "$class" in
    window | loader) ;;
    failure) line+=" -- $(grep -m 1 '^Application Error: ' "$scratch/err" | cut -c 20-140)" ;;
    *)
      bad=$((bad + 1))
      [ -s "$scratch/err" ] && line+=" -- stderr: $(head -c 300 "$scratch/err" | tr '\n' ' ')"
      ;;
  esac
  echo "$line"
done
summary=''
for class in window failure loader signal other; do
  summary+="$class ${counts[$class]:-0}, "
done
echo "limits $from to $to MB, step $step: ${summary%, }"
[ "$bad" = 0 ] || { echo "FAIL: $bad limit(s) ended by a signal or otherwise than cleanly" >&2; exit 1; }
