#!/usr/bin/env bash
# Nothing lost, nothing hangs: special files, links and unreadable folders are skipped out loud
# with their own exit status; a killed backup leaves nothing under the dated name; a full disk
# is an error with a valid archive of what came before; a hostile name cannot reach the terminal
# raw; a FIFO is never read; a relative backup folder never depends on the current folder.
set -u
fernstow=$1
crafted=$2
. "$(dirname "$0")/../support/checks.sh"
chmod 755 "$work"
tree=$work/tree
mkdir -p "$tree"
cd "$tree"

# The superuser reads every folder: an unreadable one needs an ordinary user, here "nobody".
as_user() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }

mkdir -p Alpha/locked Alpha/real Locked
printf 'kept\n' >Alpha/keep.txt
printf 'hidden\n' >Alpha/locked/secret.txt
printf 'real\n' >Alpha/real/data.txt
printf 'secret\n' >Locked/file.txt
mkfifo Alpha/fifo
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' Alpha/socket
device=0
mknod Alpha/null c 1 3 2>/dev/null && device=1
ln -s real Alpha/folder-link
ln -s nowhere Alpha/dangling
chmod 000 Alpha/locked Locked
chmod 777 "$tree"
as_user timeout 60 "$fernstow" here Alpha Locked >"$work/out" 2>"$work/err"; check "skipped: the job completes with status 4" 4 $?
zip=$tree/tree_$today.zip
check "skipped: the archive's path is printed last" "$zip" "$(tail -1 "$work/out")"
for line in "a FIFO: $tree/Alpha/fifo" "a socket: $tree/Alpha/socket" \
            "a folder that cannot be read: Cannot list the folder \"$tree/Alpha/locked\"" \
            "a folder that cannot be read: Cannot list the folder \"$tree/Locked\""; do
  grep -qF "fernstow: skipped, $line" "$work/err"; check "skipped: reported: $line" 0 $?
done
if [ $device = 1 ]; then grep -qF "fernstow: skipped, a device: $tree/Alpha/null" "$work/err"; check "skipped: a device is reported" 0 $?; fi
bsdtar -tvf "$zip" >"$work/list" 2>&1; check "skipped: bsdtar reads the archive" 0 $?
grep -q '^l.* Alpha/folder-link -> real$' "$work/list"; check "skipped: a folder link is kept as a link" 0 $?
grep -q '^l.* Alpha/dangling -> nowhere$' "$work/list"; check "skipped: a dangling link is kept as a link" 0 $?
check "skipped: nothing else is stored" "Alpha/ Alpha/dangling Alpha/folder-link Alpha/keep.txt Alpha/real/ Alpha/real/data.txt" \
  "$(bsdtar -tf "$zip" | sort | xargs)"
unzip -tqq "$zip" >/dev/null; check "skipped: unzip -t accepts the archive" 0 $?
chmod 755 Alpha/locked Locked

# A backup killed half-way leaves its temporary file, never a file under the dated name.
mkdir Big
for i in 1 2 3 4 5 6; do head -c 8000000 /dev/urandom >"Big/part$i.bin"; done
"$fernstow" here --quiet Big >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1 200); do compgen -G ".fernstow-*.part" >/dev/null && break; sleep 0.05; done
kill -9 $pid 2>/dev/null
wait $pid 2>/dev/null
[ ! -e "Big_$today.zip" ]; check "killed: nothing under the dated name" 0 $?
"$fernstow" here --quiet Big >"$work/out" 2>"$work/err"; check "killed: the next backup takes the plain name" "$tree/Big_$today.zip" "$(cat "$work/out")"
check "killed: the next backup removes the temporary file" "" "$(compgen -G ".fernstow-*")"
grep -q "^fernstow: removed a temporary archive that no backup was writing: $tree/.fernstow-[0-9a-f]\{8\}.part$" "$work/err"
check "killed: and says so" 0 $?
rm -f Big_*.zip

# Interrupted (Ctrl-C, or asked to end), a backup stops in order: no archive, no pending file.
# Job control gives the background job its own process group, in which Ctrl-C is not ignored.
set -m
for signal in INT TERM; do
  "$fernstow" here --quiet Big >/dev/null 2>"$work/err" &
  pid=$!
  for _ in $(seq 1 200); do compgen -G ".fernstow-*.part" >/dev/null && break; sleep 0.05; done
  kill -$signal $pid
  wait $pid; check "interrupted by SIG$signal: status 130" 130 $?
  check "interrupted by SIG$signal: nothing left" "" "$(compgen -G "*Big_$today*")"
done
set +m

# A signal ignored when the command began (nohup) stays ignored: the backup goes on to its end.
(trap '' HUP; exec "$fernstow" here --quiet Big >/dev/null 2>&1) &
pid=$!
for _ in $(seq 1 200); do compgen -G ".fernstow-*.part" >/dev/null && break; sleep 0.05; done
kill -HUP $pid
wait $pid; check "nohup: an ignored hangup is ignored" 0 $?
check "nohup: the archive is there" "Big_$today.zip" "$(compgen -G "Big_$today*")"
rm -f Big_*.zip

# Output that cannot be delivered ends nothing half-way: the backup completes, and says it failed.
"$fernstow" here Big >/dev/full 2>"$work/err"; check "a full output: status 1" 1 $?
grep -q 'the output could not be written' "$work/err"; check "a full output: said on stderr" 0 $?
unzip -tqq "Big_$today.zip" >/dev/null; check "a full output: the archive is whole" 0 $?
rm -f Big_*.zip
"$fernstow" here Big | head -c 1 >/dev/null
status=${PIPESTATUS[0]}  # 0, or 1 when the pipe closed before the output went; never killed (141)
[ "$status" = 0 ] || [ "$status" = 1 ]; check "a closed pipe: the command is not killed ($status)" 0 $?
unzip -tqq "Big_$today.zip" >/dev/null; check "a closed pipe: the archive is whole" 0 $?
rm -rf Big Big_*.zip

# "--" ends the options: a folder may be named like one.
mkdir -- -q && printf 'x\n' >-q/x.txt
"$fernstow" here -- -q >"$work/out" 2>/dev/null; check "--: a folder named -q is backed up" 0 $?
check "--: its archive" "$tree/-q_$today.zip" "$(tail -1 "$work/out")"

# A full disk while writing: an error, and a valid archive of the entries before.
mkdir -p Full small
if mount -t tmpfs -o size=1m tmpfs "$tree/small" 2>/dev/null; then
  for i in 1 2 3 4 5 6 7 8; do head -c 200000 /dev/urandom >"Full/part$i.bin"; done
  XDG_CONFIG_HOME=$work/config "$fernstow" settings BackupDir="$tree/small" >/dev/null
  "$fernstow" backup --quiet Full >"$work/out" 2>"$work/err"; check "full disk: the backup fails" 1 $?
  grep -q 'No space left on device' "$work/err"; check "full disk: the system's message is shown" 0 $?
  grep -q "\"$tree/small/Full_$today.zip\": No space left" "$work/err"; check "full disk: the error names the archive" 0 $?
  grep -q 'fernstow-' "$work/err"; check "full disk: and never the temporary file" 1 $?
  grep -q '^fernstow: [1-7] files\? w[ae][rs]e\? never tried$' "$work/err"; check "full disk: the files never tried are counted" 0 $?
  unzip -tqq "$tree/small/Full_$today.zip" >/dev/null; check "full disk: unzip -t accepts what was written" 0 $?
  check "full disk: no temporary file is left" "" "$(ls -A "$tree/small" | grep -v "^Full_$today.zip$")"
  umount "$tree/small"
  "$fernstow" settings BackupDir= >/dev/null
else
  echo "full disk: no tmpfs can be mounted here; the failing-stream tests stand in"
fi

# Control characters in names are escaped on every line printed.
mkdir Hostile
printf 'x\n' >"Hostile/$(printf 'evil\033[2Jname')"
"$fernstow" here Hostile >"$work/out" 2>/dev/null
grep -qF 'Hostile/evil\x1B[2Jname' "$work/out"; check "escapes: the backup's log" 0 $?
"$fernstow" list "$tree/Hostile_$today.zip" >"$work/out"
grep -qF 'Hostile/evil\x1B[2Jname' "$work/out"; check "escapes: list" 0 $?
[ "$(grep -c $'\033' "$work/out")" = 0 ]; check "escapes: no raw escape reaches the terminal" 0 $?

# list: a FIFO is refused at once; an archive found by the scan is listed with a warning.
mkfifo pipe.zip
timeout 10 "$fernstow" list pipe.zip >/dev/null 2>"$work/err"; check "list: a FIFO is refused, not waited on" 1 $?
grep -q 'not a regular file' "$work/err"; check "list: the error says why" 0 $?
"$fernstow" list "$crafted/descriptors_no_end.zip" >"$work/out" 2>"$work/err"; check "list: a damaged archive exits 5" 5 $?
check "list: its entries are listed" "entries: 3" "$(tail -1 "$work/out")"
grep -q 'warning: .* found by scanning' "$work/err"; check "list: with a warning" 0 $?

# A line break in a value would make another key of the settings file.
"$fernstow" settings $'Ext=bak\nBackupDir=/elsewhere' 2>"$work/err"; check "settings: a line break is refused" 2 $?
grep -q 'line break' "$work/err"; check "settings: the error says why" 0 $?

# A relative backup folder is made full when set, and refused when found in the file.
"$fernstow" settings BackupDir=rel >/dev/null
check "relative: stored as a full path" "BackupDir=$tree/rel" "$("$fernstow" settings | grep '^BackupDir=')"
sed -i "s|^BackupDir=.*|BackupDir=rel|" "$XDG_CONFIG_HOME/fernstow/Fernstow.ini"
"$fernstow" backup Alpha >/dev/null 2>"$work/err"; check "relative: backup exits 2" 2 $?
grep -q 'not a full path' "$work/err"; check "relative: the error says why" 0 $?
check "relative: the menu offers no backup-folder item" 2 "$("$fernstow" menu Alpha | wc -l)"

finish skipped
