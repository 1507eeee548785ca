#!/usr/bin/env bash
# The vault commands on the real Secret Service, each run a new process of vault-probe:
#   1. a private session bus with an unlocked GNOME Keyring: write, start again, read back, also
#      after the keyring itself restarts; then a keyring that stops answering;
#   2. a session bus with no Secret Service provider;
#   3. no session bus at all.
# Nothing here reaches the user's bus or keyring, and nothing can reach D-Bus autolaunch: the bus
# address is always set and DISPLAY never is.
# usage: secret_service_test.sh <vault-probe>
set -u
probe=$1
work=$(mktemp -d)
bus_pid=
keyring_pid=

stop_session() {
  if [ -n "$keyring_pid" ]; then
    kill -CONT "$keyring_pid" 2>/dev/null
    kill "$keyring_pid" 2>/dev/null
    wait "$keyring_pid" 2>/dev/null
  fi
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  keyring_pid=
  bus_pid=
}
trap 'stop_session; rm -rf "$work"' EXIT

unset DISPLAY WAYLAND_DISPLAY
export HOME=$work/home XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config \
  XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$work/no-services"
chmod 700 "$XDG_RUNTIME_DIR"

# A session bus that activates nothing: a Secret Service exists only when the test starts one.
cat >"$work/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/run</listen>
  <servicedir>$work/no-services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

start_bus() {
  local info
  info=$(dbus-daemon --config-file="$work/bus.conf" --fork --print-address=1 --print-pid=1) || {
    echo "cannot start a session bus"
    exit 1
  }
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
  bus_pid=$(sed -n 2p <<<"$info")
  export DBUS_SESSION_BUS_ADDRESS
}

# GNOME Keyring with its login keyring unlocked by a password (an empty one would prompt).
start_keyring() {
  printf '%s' "test-keyring-password" |
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$work/keyring.log" 2>&1 &
  keyring_pid=$!
  for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; then
      return 0
    fi
    sleep 0.1
  done
  echo "GNOME Keyring did not come up"
  cat "$work/keyring.log"
  exit 1
}

passed=0
failed=0
check() {  # name expected actual
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"
  fi
}

service=app.tessel.desktop.e2e
token='  tok-3f9a-🔑-end  '  # surrounding spaces and a character outside the BMP, kept as given
account_token='acct-7c21-token'
index='[{"userId":"u-1_A","email":"a@example.com","name":"에이미","image":null},{"userId":"u2","email":"b@example.com","name":"Bob","image":"https://example.com/b.png"}]'
# The same records as the command answers them: JSON whose keys come sorted.
index_answer='[{"email":"a@example.com","image":null,"name":"에이미","userId":"u-1_A"},{"email":"b@example.com","image":"https://example.com/b.png","name":"Bob","userId":"u2"}]'
msg() {  # command [args json]
  printf '{"command":"%s","args":%s}' "$1" "${2:-{\}}"
}
run_probe() {  # probe arguments...; answers on stdout, log lines appended to $work/log
  timeout 30 "$probe" "$@" 2>>"$work/log"
}

# ---- 1. GNOME Keyring --------------------------------------------------------------------------
start_bus
start_keyring

check "a fresh keyring has no session" "ok null" "$(run_probe $service "$(msg session_get)")"
written=$(run_probe $service \
  "$(msg session_set "{\"token\":\"$token\"}")" \
  "$(msg account_token_set "{\"userId\":\"u-1_A\",\"token\":\"$account_token\"}")" \
  "$(msg accounts_index_set "{\"accounts\":$index}")")
check "tokens and index are written" "ok null ok null ok null" "$(tr '\n' ' ' <<<"$written" | sed 's/ $//')"

read_back() {
  local answers
  mapfile -t answers < <(run_probe $service "$(msg session_get)" \
    "$(msg account_token_get '{"userId":"u-1_A"}')" "$(msg accounts_index_get)")
  check "$1: session token" "ok \"$token\"" "${answers[0]:-}"
  check "$1: account token" "ok \"$account_token\"" "${answers[1]:-}"
  check "$1: accounts index" "ok $index_answer" "${answers[2]:-}"
}
read_back "a new process"
run_probe $service "$(msg account_token_set '{"userId":"nul","token":"ab\u0000cd"}')" >/dev/null
check "a token holding a NUL character comes back whole" 'ok "ab\u0000cd"' \
  "$(run_probe $service "$(msg account_token_get '{"userId":"nul"}')")"

# The items sit in the keyring under (service, entry) for any Secret Service client to see.
check "the session item's attributes" "$token" \
  "$(secret-tool lookup xdg:schema app.tessel.Credential service $service entry session)"
check "the index is stored as compact JSON in record order" "$index" \
  "$(secret-tool lookup service $service entry accounts)"
check "another service name sees nothing" "ok null" \
  "$(run_probe app.tessel.desktop "$(msg session_get)")"

stop_session
start_bus
start_keyring
read_back "a restarted keyring"

printf '%s' '[{"userId":"u1","email":"a@example.com"' |
  secret-tool store --label=damaged xdg:schema app.tessel.Credential service $service entry accounts
check "a damaged index reads as empty" "ok []" "$(run_probe $service "$(msg accounts_index_get)")"
check "the damaged index is reported once per read" 1 \
  "$(grep -c '^desktop_lib::vault: vault: the accounts index could not be read; starting it over$' "$work/log")"

# Any program of the user can plant an item under our names; bytes that are not text read as
# no entry (the page could not be given them), and the next write replaces them.
printf '\xff\xfe\x80' |
  secret-tool store --label=planted xdg:schema app.tessel.Credential service $service entry session
check "a session item that is not text reads as empty" "ok null" \
  "$(run_probe $service "$(msg session_get)")"
check "the item that is not text is reported" 1 \
  "$(grep -c '^desktop_lib::vault: vault: a stored entry holds bytes that are not text; it reads as empty$' "$work/log")"

cleared=$(run_probe $service "$(msg session_clear)" "$(msg session_clear)" \
  "$(msg account_token_clear '{"userId":"u-1_A"}')" "$(msg account_token_clear '{"userId":"nul"}')" \
  "$(msg accounts_index_set '{"accounts":[]}')" \
  "$(msg session_get)" "$(msg account_token_get '{"userId":"u-1_A"}')" "$(msg accounts_index_get)")
check "clearing, twice, and reading back" "ok null ok null ok null ok null ok null ok null ok null ok []" \
  "$(tr '\n' ' ' <<<"$cleared" | sed 's/ $//')"
check "no item of the service is left" "" \
  "$(secret-tool search --all service $service 2>/dev/null)"

# A provider that holds the name but never answers: the call gives up within its limit.
kill -STOP "$keyring_pid"
started=$(date +%s%N)
check "a keyring that stops answering" \
  "error vault: the secret service gave no answer within 1500 ms (is a keyring prompt waiting?)" \
  "$(run_probe --answer-limit-ms 1500 $service "$(msg session_get)")"
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
check "it gave up in time" yes "$([ "$elapsed_ms" -lt 10000 ] && echo yes || echo "no: $elapsed_ms ms")"
stop_session

# ---- 2 and 3. No provider; no bus ---------------------------------------------------------------
every_command=(
  "$(msg session_get)" "$(msg session_set '{"token":"t"}')" "$(msg session_clear)"
  "$(msg account_token_get '{"userId":"u1"}')" "$(msg account_token_set '{"userId":"u1","token":"t"}')"
  "$(msg account_token_clear '{"userId":"u1"}')" "$(msg accounts_index_get)"
  "$(msg accounts_index_set "{\"accounts\":$index}")" "$(msg accounts_index_set '{"accounts":[]}')"
)
fails_everywhere() {  # name expected-failure
  local started answers line
  started=$(date +%s%N)
  answers=$(run_probe $service "${every_command[@]}" \
    "$(msg account_token_set '{"userId":"a b","token":""}')")
  elapsed_ms=$((($(date +%s%N) - started) / 1000000))
  mapfile -t lines <<<"$answers"
  check "$1: every command answers" 10 "${#lines[@]}"
  for line in "${lines[@]:0:9}"; do
    check "$1: a vault failure" "error vault: $2" "$line"
  done
  check "$1: checks before the store still answer" "error invalid_user" "${lines[9]:-}"
  check "$1: quickly" yes "$([ "$elapsed_ms" -lt 5000 ] && echo yes || echo "no: $elapsed_ms ms")"
}

start_bus
fails_everywhere "no provider" "The name org.freedesktop.secrets was not provided by any .service files"
stop_session

export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/no-bus
fails_everywhere "no bus" "Could not connect: No such file or directory"

# ---- the log ------------------------------------------------------------------------------------
for secret in "tok-3f9a" "$account_token" "a@example.com" "에이미"; do
  check "the log never holds '$secret'" 0 "$(grep -cF -- "$secret" "$work/log")"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
