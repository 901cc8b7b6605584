# shellcheck shell=bash disable=SC2154
# Sourced by the idle-cost tests: measures the CPU time a waiting program
# uses. Needs $seconds (how long to measure) and counts $failures.

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# idle_cost NAME PID MOST_X100: measures PID over $seconds and reports the
# share of a core it used; more than MOST_X100 hundredths of a percent fails.
idle_cost() {
  local name="$1" pid="$2" most_x100="$3"
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: the program ended before the measurement"
    failures=$((failures + 1))
    return
  fi
  local before after
  before=$(cpu_ticks "$pid")
  sleep "$seconds"
  after=$(cpu_ticks "$pid")
  # percent of one core = used / ticks / seconds * 100
  local percent_x100=$(((after - before) * 10000 / (ticks * seconds)))
  printf '%-28s %d.%02d %% of a core over %d s\n' "$name" $((percent_x100 / 100)) \
    $((percent_x100 % 100)) "$seconds"
  if [ "$percent_x100" -gt "$most_x100" ]; then
    echo "FAIL $name uses ${percent_x100}/100 % of a core"
    failures=$((failures + 1))
  fi
}
