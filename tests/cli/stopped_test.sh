#!/usr/bin/env bash
# Ctrl-C in the middle of a big file, while its blocks are deflated on other threads, stops the
# backup in order: status 130, one line that says so, no archive under the dated name, no
# temporary file, and the archive of an earlier backup as it was.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"
tree=$work/tree
mkdir -p "$tree/Big/src"
for i in 1 2 3 4 5; do printf 'int f%d() { return %d; }\n' "$i" "$i" >"$tree/Big/src/f$i.c"; done
head -c $((64 << 20)) /dev/urandom >"$tree/Big/big.dat"
cd "$tree"
"$fernstow" here --quiet Big >/dev/null && mv "Big_$today.zip" Big_20261201.zip
cp Big_20261201.zip "$work/earlier.zip"

# Job control gives the background job its own process group, in which Ctrl-C is not ignored.
set -m
for round in 1 2 3; do
  "$fernstow" here Big >/dev/null 2>"$work/err" &
  pid=$!
  # Past 16 MiB of output the small files are stored and the big file's blocks are in flight.
  for _ in $(seq 1 2000); do
    part=$(compgen -G ".fernstow-*.part")
    [ -n "$part" ] && [ "$(stat -c %s "$part" 2>/dev/null || echo 0)" -gt $((16 << 20)) ] && break
    sleep 0.01
  done
  kill -INT $pid
  wait $pid; check "round $round: status 130" 130 $?
  check "round $round: one line says the backup was stopped" "fernstow: Stopped before the backup was complete" \
    "$(cat "$work/err")"
  check "round $round: no archive under the dated name" "" "$(compgen -G "Big_$today*")"
  check "round $round: no temporary file" "" "$(compgen -G ".fernstow-*")"
  cmp -s Big_20261201.zip "$work/earlier.zip"; check "round $round: the earlier archive is as it was" 0 $?
done
set +m

finish stopped
