#!/usr/bin/env bash
# Starts a desktop build in smoke mode under Xvfb and checks its exit status.
# usage: smoke_test.sh <program> <expected status>
set -u
program=$1
expected=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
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
