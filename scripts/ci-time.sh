#!/usr/bin/env bash
# Times the README's test command (scripts/test.sh) on a clean clone, pinned to 2 cores, and prints
# each phase: packages, configure, the build of every library, test executable and tool (compile and
# link), and every CTest test. The load average is printed beside the figures: the machine may be shared.
# usage: scripts/ci-time.sh [git ref, default HEAD]
#   CORES=0,1    the cores to pin to          KEEP=1  keeps the clone (its path is printed)
#   CCACHE=1     lets ccache serve the build (by default it is off, as on a fresh machine)
#   LOAD=N       N busy-loop processes pinned to the same cores for the whole run (a loaded
#                machine: the tests must hold there too); ended with the run
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
ref=$(git -C "$repo" rev-parse "${1:-HEAD}")
cores=${CORES:-0,1}
load=${LOAD:-0}
[[ "$load" =~ ^[0-9]+$ ]] || { echo "ci-time: LOAD must be a number, not '$load'" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/ci-time.XXXXXX")
loaders=()
cleanup() {
  local pid
  for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ "${KEEP:-0}" == 1 ]] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
git clone -q --no-local "$repo" "$work/src"
git -C "$work/src" checkout -q "$ref"
cd "$work/src"
[[ "${CCACHE:-0}" == 1 ]] || export CCACHE_DISABLE=1

for ((i = 0; i < load; ++i)); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  loaders+=($!)
done
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
export QF_PHASE_LOG=$work/phases
echo "start $(date +%s.%N)" > "$QF_PHASE_LOG"
rc=0
cpu0=$(awk '{ print $14 + $15 + $16 + $17 }' /proc/$$/stat)
taskset -c "$cores" bash scripts/test.sh > "$work/test.log" 2>&1 || rc=$?
echo "end $(date +%s.%N)" >> "$QF_PHASE_LOG"
# CPU seconds of the test command (user + system, its children included): less swayed by the load.
cpu=$(awk -v t0="$cpu0" -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15 + $16 + $17 - t0) / hz }' /proc/$$/stat)
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
for pid in "${loaders[@]}"; do kill "$pid" 2>/dev/null || true; done
loaders=()

lines() { git ls-files -- "$@" | grep -E '\.(cpp|h|c)$' | xargs -r cat | wc -l; }
echo "ci-time: $(git log -1 --format='%h %s' | cut -c1-70)"
echo "  cores $cores ($(taskset -c "$cores" nproc) jobs), busy loops beside it: $load," \
  "load average before: $load_before, after: $load_after"
echo "  CPU time of the test command: $cpu s (user + system)"
echo "  lines of C++: src $(lines src), tests $(lines tests), tools $(lines tools), bench+fuzz $(lines bench fuzz)"
[[ $rc == 0 ]] || { echo "  the test command FAILED (exit $rc); the end of its log:"; tail -40 "$work/test.log"; }

echo
echo "phase                                   seconds"
awk 'NR > 1 { printf "  %-36s %8.1f\n", name, $2 - t } { name = $1; t = $2 }
     $1 == "start" { t0 = $2 } END { printf "  %-36s %8.1f\n", "total", t - t0 }' "$QF_PHASE_LOG"

# Ninja's log: start and end (ms) of every edge. Compiles sit in CMakeFiles/<target>.dir/; the
# other outputs are links, named after their target.
if [[ -f build/.ninja_log ]]; then
  echo
  echo "build target                        compile s  units  link s   (compile: the sum over its units)"
  awk -F'\t' '!/^#/ && !seen[$5 $4]++ {
      out = $4; secs = ($2 - $1) / 1000
      if (match(out, /CMakeFiles\/[^\/]+\.dir\//)) {
        t = substr(out, RSTART + 11, RLENGTH - 16); comp[t] += secs; units[t]++
      } else if (out !~ /(^|\/)(build\.ninja|CMakeFiles|cmake_)/) {
        n = split(out, p, "/"); t = p[n]; sub(/^lib/, "", t); sub(/\.(a|so)$/, "", t)
        link[t] += secs; comp[t] += 0
      }
    } END { for (t in comp) printf "  %-34s %9.1f %6d %7.1f\n", t, comp[t], units[t], link[t] }' \
    build/.ninja_log | sort -k2 -n -r
fi

echo
echo "ctest test                              seconds"
grep -E 'Test +#[0-9]+: ' "$work/test.log" |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) [ .]+([^0-9]*[A-Za-z]) +([0-9.]+) sec.*/\3 \1 \2/' |
  sort -n -r | awk '{ printf "  %-36s %8.1f  %s\n", $2, $1, $3 }'
[[ "${KEEP:-0}" == 1 ]] && echo "  (clone and log kept in $work)"
exit $rc
