#!/usr/bin/env bash
# --notify: the notifications a backup sends to a stand-in notification service on a private
# session bus (the start, its progress replacing it, the end; a failure), and without a bus, or
# without a service on it, the same lines in the user's log.
set -u
fernstow=$1
if [ -z "${NOTIFY_TEST_ON_BUS:-}" ]; then
  NOTIFY_TEST_ON_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
. "$(dirname "$0")/../support/checks.sh"
service=$(dirname "$0")/notification_service.py
record=$work/record
export XDG_STATE_HOME=$work/state HOME=$work/home
mkdir -p "$HOME"

# The nth call's field (from 1; -1 the last) of the record, and the count of calls.
field() { python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).read().splitlines()[int(sys.argv[2]) - (int(sys.argv[2]) > 0)])[sys.argv[3]])' "$record" "$1" "$2"; }
calls() { [ -f "$record" ] && wc -l <"$record" || echo 0; }
# The log's lines without their time stamps, and whether each has one.
log_lines() { sed -E 's/^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} //' "$1"; }
unstamped() { grep -cvE '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} ' "$1"; }

tree=$work/tree
mkdir -p "$tree/Alpha/src" "$tree/Big" "$tree/Q\"u&o\$te's"
echo 'int main() { return 0; }' >"$tree/Alpha/src/main.c"
head -c $((8 << 20)) /dev/urandom >"$tree/Big/big.dat"
echo 'x' >"$tree/Q\"u&o\$te's/a.txt"
mkfifo "$tree/Q\"u&o\$te's/pipe"$'\xff'  # a name that is no UTF-8 text
cd "$tree"

# A bus without the service: the log, as without a bus.
"$fernstow" here --quiet --notify Alpha >/dev/null 2>"$work/err"
check "no service: status 0" 0 $?
check "no service: the log tells the start and the end" "Backing up Alpha_$today.zip…
Backed up as $tree/Alpha_$today.zip" "$(log_lines "$XDG_STATE_HOME/fernstow/log")"
check "no service: nothing on stderr" "" "$(cat "$work/err")"
rm -f Alpha_*.zip "$XDG_STATE_HOME/fernstow/log"

"$service" "$record" "$work/ready" --pause 3 &
service_pid=$!
trap 'kill $service_pid; rm -rf "$work"' EXIT
for _ in $(seq 1 500); do [ -f "$work/ready" ] && break; sleep 0.02; done

# A backup that its first notification kept stopped for 3 s: it reports its progress before its end,
# each notification replacing the first.
"$fernstow" here --quiet --notify Big >/dev/null
check "slow: status 0" 0 $?
check "slow: the start" "Backing up Big_$today.zip…" "$(field 1 body)"
check "slow: the start replaces nothing" 0 "$(field 1 replaces)"
check "slow: sent as fernstow" "fernstow Fernstow" "$(field 1 app) $(field 1 summary)"
[ "$(calls)" -ge 3 ]; check "slow: at least one report of progress ($(calls) calls)" 0 $?
[[ "$(field 2 body)" =~ ^"Backing up Big_$today.zip: "[0-9]+" done, "[0-9]+" to do, ".*" read"$ ]]
check "slow: the progress: $(field 2 body)" 0 $?
check "slow: the end" "Backed up as $tree/Big_$today.zip" "$(field -1 body)"
check "slow: progress and end replace the start" "$(field 1 id) $(field 1 id)" "$(field 2 replaces) $(field -1 replaces)"
check "slow: no log" "" "$(compgen -G "$XDG_STATE_HOME/fernstow/*")"
rm -f "$record"

# Names with quotes, & and $ reach the service whole (& escaped, as a body may be markup), and
# what was skipped is told at the end, its name as on stderr.
q="Q\"u&o\$te's"
qbody="Q\"u&amp;o\$te's"
"$fernstow" here --quiet --notify "$q" >/dev/null 2>"$work/err"
check "skipped: status 4" 4 $?
check "skipped: the start" "Backing up ${qbody}_$today.zip…" "$(field 1 body)"
check "skipped: the end names the archive, then what was skipped as on stderr" \
  "Backed up as $tree/${qbody}_$today.zip
$(sed 's/^fernstow: //; s/&/\&amp;/g' "$work/err")" "$(field -1 body)"
grep -q pipe "$work/err"; check "skipped: the pipe is named" 0 $?
rm -f "$record"

# A backup that fails: its backup folder cannot be made, under a file.
touch "$work/file"
"$fernstow" settings "BackupDir=$work/file/backups" >/dev/null
"$fernstow" backup --quiet --notify Alpha >/dev/null 2>"$work/err"
check "failed: status 1" 1 $?
check "failed: the end says why, as stderr does" "The backup Alpha_$today.zip failed: $(tail -n 1 "$work/err" | sed 's/^fernstow: //')" \
  "$(field -1 body)"
rm -f "$record"
# One refused before it starts names the folder.
"$fernstow" settings BackupDir= >/dev/null
"$fernstow" backup --quiet --notify Alpha >/dev/null 2>"$work/err"
check "refused: status 2" 2 $?
check "refused: one notification, the reason" "1 The backup Alpha failed: $(head -n 1 "$work/err" | sed 's/^fernstow: //')" \
  "$(calls) $(field 1 body)"
# Nobody reads stderr under a file manager: a selection that is no folder, or an encryption with
# no terminal to ask for the password on, is notified too.
rm -f "$record"
"$fernstow" here --quiet --notify Alpha/src/main.c >/dev/null 2>"$work/err"
check "no folder: status 2" 2 $?
check "no folder: one notification, the reason" "1 The backup main.c failed: $(head -n 1 "$work/err" | sed 's/^fernstow: //')" \
  "$(calls) $(field 1 body)"
rm -f "$record"
"$fernstow" settings Encrypt=1 >/dev/null
setsid "$fernstow" here --quiet --notify Alpha </dev/null >/dev/null 2>"$work/err"
check "no terminal: status 2" 2 $?
check "no terminal: the end says why" "The backup Alpha_$today.zip failed: $(head -n 1 "$work/err" | sed 's/^fernstow: //')" \
  "$(field -1 body)"
"$fernstow" settings Encrypt=0 >/dev/null

# A notification service that never answers costs the backup seconds, not the backup: the call is
# given up, and the log takes the rest.
mkdir -p "$work/hung" && printf '#!/bin/sh\nexec sleep 1000\n' >"$work/hung/gdbus" && chmod +x "$work/hung/gdbus"
rm -f Alpha_*.zip "$XDG_STATE_HOME/fernstow/log"
PATH="$work/hung:$PATH" "$fernstow" here --quiet --notify Alpha >/dev/null 2>"$work/err"
check "hung service: status 0" 0 $?
check "hung service: the log takes the start and the end" "Backing up Alpha_$today.zip…
Backed up as $tree/Alpha_$today.zip" "$(log_lines "$XDG_STATE_HOME/fernstow/log")"
rm -f Alpha_*.zip "$XDG_STATE_HOME/fernstow/log"

# Without a session bus: the log, in folders of the user's alone, one stamped line each.
for where in state default; do
  if [ $where = state ]; then log=$XDG_STATE_HOME/fernstow/log; else log=$HOME/.local/state/fernstow/log; fi
  rm -f "$record" Alpha_*.zip
  (unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR; [ $where = default ] && unset XDG_STATE_HOME
   exec "$fernstow" here --quiet --notify Alpha >/dev/null)
  check "no bus, $where: status 0" 0 $?
  check "no bus, $where: nothing sent" 0 "$(calls)"
  check "no bus, $where: each line stamped" 0 "$(unstamped "$log")"
  check "no bus, $where: the lines" "Backing up Alpha_$today.zip…
Backed up as $tree/Alpha_$today.zip" "$(log_lines "$log")"
  check "no bus, $where: the folder and the log are the user's alone" "700 600" \
    "$(stat -c %a "${log%/log}") $(stat -c %a "$log")"
done
# A session that names no bus, yet has one where GLib looks: the runtime folder's "bus".
rm -f "$record" Alpha_*.zip
socket=${DBUS_SESSION_BUS_ADDRESS#unix:path=} && socket=${socket%%,*}
mkdir -p "$work/runtime" && ln -s "$socket" "$work/runtime/bus"
check "the test's bus is a socket file" 0 "$([ -S "$work/runtime/bus" ]; echo $?)"
(unset DBUS_SESSION_BUS_ADDRESS; XDG_RUNTIME_DIR=$work/runtime exec "$fernstow" here --quiet --notify Alpha >/dev/null)
check "the runtime folder's bus: notified" "Backed up as $tree/Alpha_$today.zip" "$(field -1 body)"

finish notify
