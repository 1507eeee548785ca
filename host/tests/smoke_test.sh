#!/usr/bin/env bash
# Starts a desktop build in smoke mode under Xvfb and checks its exit status.
# usage: smoke_test.sh <program> <expected status> [damaged-state <app identifier>]
set -u
program=$1
expected=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
if [ "${3:-}" = damaged-state ]; then
  # Files the app keeps between runs, left half-written: start-up must go on regardless.
  mkdir -p "$home/data/$4"
  printf '{"closeToTray": tr' >"$home/data/$4/settings.json"
  printf '{"main": {"width": 9' >"$home/data/$4/.window-state.json"
fi
# A private home and no session bus: the run touches nothing of the user's and never waits
# for D-Bus autolaunch.
XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_RUNTIME_DIR=$home/run DBUS_SESSION_BUS_ADDRESS=unix:path=$home/no-bus \
  DESKTOP_SMOKE=1 timeout 120 xvfb-run -a "$program" >"$home/output" 2>&1
status=$?
if [ "$status" -ne "$expected" ]; then
  echo "expected exit status $expected, got $status"
  cat "$home/output"
  exit 1
fi
echo "exit status $status as expected"
