#!/usr/bin/env bash
# Nothing of a backup's own goes into an archive: neither the archive being written, reached
# directly or through a link, nor another backup's temporary archive. One that no backup holds is
# removed and said to be; one that a running backup holds stays. A project's name as long as the
# file system allows is backed up; a longer one is refused before anything is written.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"
tree=$work/tree
mkdir -p "$tree/P/bk" "$tree/P/src"
printf 'int main() {}\n' >"$tree/P/src/main.cpp"
ln -s P "$tree/link"
cd "$tree"

for way in P link; do
  "$fernstow" settings BackupDir="$tree/$way/bk" >/dev/null
  printf 'left by a killed backup\n' >P/bk/.fernstow-0000aaaa.part
  (exec 9>P/bk/.fernstow-1111bbbb.part && flock 9 && exec sleep 600) >/dev/null 2>&1 &
  holder=$!
  while flock -n P/bk/.fernstow-1111bbbb.part true; do sleep 0.05; done
  "$fernstow" backup P >"$work/out" 2>"$work/err"; check "$way: exits 0" 0 $?
  zip=$(tail -1 "$work/out")
  check "$way: the archive" "$tree/$way/bk/P_$today.zip" "$zip"
  # The backup folder stays part of the project's shape, as an empty folder.
  check "$way: nothing of a backup's own is stored" "P/ P/bk/ P/src/ P/src/main.cpp" "$(bsdtar -tf "$zip" | sort | xargs)"
  unzip -tqq "$zip" >/dev/null; check "$way: unzip -t accepts it" 0 $?
  check "$way: the stale one is removed" "" "$(compgen -G P/bk/.fernstow-0000aaaa.part)"
  grep -qx "fernstow: removed a temporary archive that no backup was writing: $tree/$way/bk/.fernstow-0000aaaa.part" \
    "$work/err"
  check "$way: and said to be" 0 $?
  check "$way: the live one stays" P/bk/.fernstow-1111bbbb.part "$(compgen -G P/bk/.fernstow-1111bbbb.part)"
  kill $holder
  wait $holder 2>/dev/null
  rm -f P/bk/*
done
"$fernstow" settings BackupDir= >/dev/null

# 240 bytes and the dated name fill 253 of 255: room for "-N" still.
long=$(printf 'L%.0s' $(seq 1 240))
mkdir "$long" && printf 'x\n' >"$long/x.txt"
"$fernstow" here --quiet "$long" >"$work/out" 2>"$work/err"; check "240 bytes: exits 0" 0 $?
check "240 bytes: the dated name" "$tree/${long}_$today.zip" "$(cat "$work/out")"
"$fernstow" here --quiet "$long" >"$work/out" 2>"$work/err"; check "240 bytes: again, exits 0" 0 $?
check "240 bytes: the next number" "$tree/${long}_$today-1.zip" "$(cat "$work/out")"
unzip -tqq "${long}_$today-1.zip" >/dev/null; check "240 bytes: unzip -t accepts it" 0 $?
check "240 bytes: no temporary file is left" "" "$(compgen -G ".fernstow-*")"
rm -f "${long}"_*.zip
longer=${long}MM
mkdir "$longer" && printf 'x\n' >"$longer/x.txt"
"$fernstow" here "$longer" >"$work/out" 2>"$work/err"; check "242 bytes: refused" 1 $?
check "242 bytes: nothing was read" "" "$(cat "$work/out")"
grep -q "too long for its file system: nothing was written" "$work/err"; check "242 bytes: said why" 0 $?
check "242 bytes: nothing was written" "$long $longer P link" "$(ls -A | sort | xargs)"

finish own_files
