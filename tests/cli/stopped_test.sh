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

# A pipe that nobody reads as stdout: the names fill it, and Ctrl-C comes while the command waits
# on a write. The stop is heard all the same and told in its one line; output cut short by the
# stop is part of it, no failure of its own.
mkdir -p "$tree/Many"
for i in $(seq 1 1500); do : >"$tree/Many/a_file_named_at_length_to_fill_the_pipe_the_sooner_$i.txt"; done
mkfifo "$work/pipe"
exec 3<>"$work/pipe"  # held open, never read
set -m
"$fernstow" here Many >"$work/pipe" 2>"$work/err" &
pid=$!
for _ in $(seq 1 2000); do
  case "$(cat /proc/$pid/wchan 2>/dev/null)" in *pipe_write) break ;; esac
  sleep 0.01
done
check "a pipe nobody reads: the command waits on it" pipe_write "$(sed 's/.*\(pipe_write\)$/\1/' /proc/$pid/wchan)"
kill -INT $pid
# A command that never hears the stop would wait on the pipe for ever: it is ended after a while.
for _ in $(seq 1 1000); do kill -0 $pid 2>/dev/null || break; sleep 0.02; done
kill -0 $pid 2>/dev/null && kill -KILL $pid
wait $pid; check "a pipe nobody reads: status 130" 130 $?
set +m
exec 3>&-
check "a pipe nobody reads: one line says the backup was stopped" "fernstow: Stopped before the backup was complete" \
  "$(cat "$work/err")"
check "a pipe nobody reads: no archive, no temporary file" "" "$(compgen -G "Many_$today*"; compgen -G ".fernstow-*")"

finish stopped
