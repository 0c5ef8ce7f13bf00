#!/usr/bin/env bash
# Measures CI on a small machine: clones this repository's HEAD afresh
# into a temporary folder and runs .ci/run there pinned to two processors
# (taskset, JOBS=2) with an empty compile cache of its own, then does the
# same from a second fresh clone with the cache the first run filled; prints
# both wall times and each run's stage summary. Only committed work is
# measured. Fails when a run fails.
#
#   [CI_COLD_ONLY=1] [CI_BUSY=1] scripts/ci-on-two-cores.sh [CPUS]
#
# CPUS is taskset's processor list, processors apart by commas (default
# 0,1). With CI_COLD_ONLY=1 only
# the run from the empty cache is made. With CI_BUSY=1 a busy loop runs on
# each of the processors for the length of the runs, a stand-in for a CI
# machine that other jobs share. The clones, their logs and
# the cache stay in a folder under TMPDIR, named at the end, for a look at
# the logs; the developer's own compile cache is not touched.
set -euo pipefail

cpus=${1:-0,1}
runs=(cold)
[ "${CI_COLD_ONLY:-}" = 1 ] || runs+=(warm)
root=$(cd "$(dirname "$0")/.." && pwd)
# Both runs measure the commit checked out now, whatever lands meanwhile.
commit=$(git -C "$root" rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/lxr-ci-two-cores.XXXXXX")
export CCACHE_DIR="$work/ccache"
# A cache of its own starts empty: no developer's settings apply to it.
mkdir -p "$CCACHE_DIR"
printf 'max_size = 20G\n' > "$CCACHE_DIR/ccache.conf"

busy_pids=()
stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap stop_busy EXIT
if [ "${CI_BUSY:-}" = 1 ]; then
  IFS=, read -r -a busy_cpus <<< "$cpus"
  for cpu in "${busy_cpus[@]}"; do
    taskset -c "$cpu" bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
fi

# run NAME: a fresh clone of HEAD, .ci/run on two processors; prints its time.
declare -A took=() result=() load=()
run() {
  local name=$1 start status=0
  git clone -q --no-hardlinks "$root" "$work/$name"
  git -C "$work/$name" checkout -q "$commit"
  echo "== $name cache: .ci/run in $work/$name on processors $cpus (log $work/$name.log)"
  load[$name]=$(cut -d' ' -f1-3 /proc/loadavg)
  start=$(date +%s)
  (cd "$work/$name" && JOBS=2 taskset -c "$cpus" .ci/run) > "$work/$name.log" 2>&1 || status=$?
  took[$name]=$(( $(date +%s) - start ))
  result[$name]=$([ $status -eq 0 ] && echo passed || echo "FAILED ($status)")
  sed -n '/^== CI stages/,$p' "$work/$name.log"
  ccache -s | grep -E 'Hits|Misses|Cache size' | sed 's/^/   ccache: /'
  ccache -z > /dev/null
  return $status
}

status=0
for name in "${runs[@]}"; do run "$name" || status=1; done
echo
printf '== two processors (%s)%s, JOBS=2, commit %s\n' "$cpus" \
  "$([ "${CI_BUSY:-}" = 1 ] && echo ' each with a busy loop')" "${commit:0:12}"
for name in "${runs[@]}"; do
  printf '   %-5s cache: %dm%02ds  %s  (machine load average at its start: %s)\n' \
    "$name" $((took[$name] / 60)) $((took[$name] % 60)) "${result[$name]}" "${load[$name]}"
done
echo "   logs, clones and cache: $work"
exit $status
