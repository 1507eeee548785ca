#!/usr/bin/env bash
# Start to page-load-finished, in smoke mode, of the real app against a bare WebKitGTK program
# serving the same embedded page, with about:blank as the floor of the web view itself. All three
# run in turn on one X server, so the machine's load falls on each alike.
# usage: startup_bench.sh <build dir> [runs]
set -euo pipefail
build=$1
runs=${2:-15}
if [ -z "${DISPLAY:-}" ] || [ "${3:-}" != inner ]; then
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$build" "$runs" inner
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache
export XDG_RUNTIME_DIR=$home/run DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

run_all() {
  local times_app=() times_floor=() times_blank=()
  for _ in $(seq "$runs"); do
    for kind in app floor blank; do
      local start end
      start=$(date +%s%N)
      case $kind in
        app) DESKTOP_SMOKE=1 "$build/host/tessel-e2e" >/dev/null 2>&1 ;;
        floor) "$build/bench/host/minimal_webview" >/dev/null 2>&1 ;;
        blank) "$build/bench/host/minimal_webview" about:blank >/dev/null 2>&1 ;;
      esac
      end=$(date +%s%N)
      eval "times_$kind+=($(( (end - start) / 1000000 )))"
    done
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  local app floor blank
  app=$(median "${times_app[@]}")
  floor=$(median "${times_floor[@]}")
  blank=$(median "${times_blank[@]}")
  echo "start to load-finished, median of $runs: app ${app} ms, bare web view with the same page ${floor} ms, about:blank ${blank} ms"
  awk -v a="$app" -v f="$floor" 'BEGIN { printf "app / bare web view: %.2fx (goal at most 1.10x)\n", a / f }'
}
run_all
