#!/usr/bin/env bash
# The switches that let a test rig remote-control or inspect the web view exist in the test build
# and not at all in the shipped program: neither their names nor the code that reads them.
# usage: no_test_switches_test.sh <shipped program> <test program>
set -u
shipped=$1
test_build=$2
status=0
for name in TESSEL_AUTOMATION TESSEL_DEVTOOLS TESSEL_WEB_CONSOLE read_test_switches; do
  if grep -qa "$name" "$shipped"; then
    echo "the shipped program holds $name"
    status=1
  fi
  if ! grep -qa "$name" "$test_build"; then
    echo "the test build lacks $name (is the check looking in the right place?)"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no test switch in the shipped program"
exit "$status"
