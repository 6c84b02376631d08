#!/usr/bin/env bash
# Keep: after a backup, the project's older archives beyond the newest Keep go to the trash and
# nothing else is touched. Natively into the freedesktop.org trash (the home trash, and the
# top-level trash of a second file system); with a runner (Wine), where the Recycle Bin takes
# nothing, every archive stays and is named.
set -u
fernstow=$1
runner=${2:-}
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/runner.sh"

if [ -n "$runner" ]; then
  export XDG_DATA_HOME=$work/data  # the Wine prefix stays where HOME has it
  trash=$XDG_DATA_HOME/Trash
else
  export HOME=$work/home
  unset XDG_DATA_HOME
  trash=$HOME/.local/share/Trash
fi

# The backup folder of the table: two projects, one named like the start of the other, names
# that only look like archives (an invalid date, a leading zero), a folder named like one, a
# read-only archive; every file holds its own name, to be found whole in the trash.
proj="$work/my proj"
mkdir -p "$proj/Alpha" "$proj/Alpha_20250103.zip"
echo alpha >"$proj/Alpha/a.txt"
for name in Alpha_20241231.zip Alpha_20250101.zip Alpha_20250102.zip Alpha_20250102-9.zip Alpha_20250102-10.zip \
  AlphaBeta_20250101.zip Beta_20250101.zip Alpha_20250230.zip Alpha_20250102-01.zip Alpha-20250102.zip notes.txt; do
  echo "$name" >"$proj/$name"
done
chmod 444 "$proj/Alpha_20241231.zip"
# The trash holds an Alpha_20250101.zip of its own already: the new one takes another name.
mkdir -p "$trash/files" "$trash/info"
echo earlier >"$trash/files/Alpha_20250101.zip"
printf '[Trash Info]\nPath=/elsewhere/Alpha_20250101.zip\nDeletionDate=2025-01-01T00:00:00\n' \
  >"$trash/info/Alpha_20250101.zip.trashinfo"
listing() { (cd "$1" && ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }
others="Alpha-20250102.zip AlphaBeta_20250101.zip Alpha_20250102-01.zip Alpha_20250103.zip Alpha_20250230.zip Beta_20250101.zip notes.txt"
in_trash() { (cd "$trash/files" && ls -A | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'); }

# preview lists, on stderr, what a backup here would move, and moves nothing.
run settings Keep=2 >/dev/null
run preview "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "preview: exit 0" 0 $?
check "preview: the archives keeping 2 would move" \
  "$(for n in Alpha_20250101.zip Alpha_20250102.zip Alpha_20250102-9.zip; do
       echo "fernstow: keeping the newest 2, the backup would move to the trash: $(arg "$proj/$n")"; done)" \
  "$(tr -d '\r' <"$work/err" | grep 'would move')"
check "preview: nothing moved" "Alpha_20250101.zip" "$(in_trash)"

# Wine (8.0) has the shell's IFileOperation, the one way to the Recycle Bin that can refuse to
# delete outright what the bin cannot hold, only as a stub; its SHFileOperationW asks to delete
# such a file outright, or told to ask nothing deletes it. So under Wine nothing goes to its
# Recycle Bin (kept in the same freedesktop.org trash): each archive stays and is named, as on
# Windows when the bin cannot take one. On Windows the archives go to the Recycle Bin.
if [ -n "$runner" ]; then
  run here --quiet "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "Wine: exit 0" 0 $?
  check "Wine: every archive stays" \
    "$(echo Alpha Alpha_20241231.zip Alpha_20250101.zip Alpha_20250102.zip Alpha_20250102-9.zip Alpha_20250102-10.zip \
         $others Alpha_${today}.zip | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" \
    "$(listing "$proj")"
  check "Wine: each named" \
    "$(for n in Alpha_20250101.zip Alpha_20250102.zip Alpha_20250102-9.zip; do
         echo "fernstow: kept, though older than those kept: the trash could not take it: $(arg "$proj/$n")"; done)" \
    "$(tr -d '\r' <"$work/err" | grep 'the trash could not take it' | sed 's/ (.*//')"
  # The system's own reason (its stub's "not implemented"), not a bare number.
  check "Wine: a reason in words" 0 "$(grep -c 'system error' "$work/err")"
  check "Wine: nothing in the trash" "Alpha_20250101.zip" "$(in_trash)"
  finish keep_tests
  exit 0
fi

# Keep=2: the read-only archive stays and is named; the three older ones go, each named.
run here --quiet "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "keep 2: exit 0" 0 $?
made=Alpha_${today}.zip
check "keep 2: the folder after" \
  "$(echo Alpha Alpha_20241231.zip Alpha_20250102-10.zip $others $made | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" \
  "$(listing "$proj")"
check "keep 2: each named on stderr" \
  "fernstow: kept, though older than those kept: it is read-only: $(arg "$proj/Alpha_20241231.zip")
$(for n in Alpha_20250101.zip Alpha_20250102.zip Alpha_20250102-9.zip; do
    echo "fernstow: moved to the trash, to keep the newest archives: $(arg "$proj/$n")"; done)" \
  "$(tr -d '\r' <"$work/err")"
# Each file whole in the trash: the files there hold their names, and the earlier one its word.
check "keep 2: in the trash" "Alpha_20250101.zip Alpha_20250102-9.zip Alpha_20250102.zip earlier" \
  "$(cat "$trash/files/"* | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')"
[ -n "$runner" ] || check "keep 2: the trash's clash took another name" \
  "Alpha_20250101.2.zip Alpha_20250101.zip Alpha_20250102-9.zip Alpha_20250102.zip" "$(in_trash)"
check "keep 2: the earlier file of the trash untouched" earlier "$(cat "$trash/files/Alpha_20250101.zip")"
for n in Alpha_20250102.zip Alpha_20250102-9.zip; do
  check "keep 2: $n whole in the trash" "$n" "$(cat "$trash/files/$n")"
  info=$trash/info/$n.trashinfo
  check "keep 2: $n.trashinfo heads" "[Trash Info]" "$(head -1 "$info")"
  check "keep 2: $n.trashinfo path, escaped" "Path=${work}/my%20proj/$n" "$(grep '^Path=' "$info")"
  grep -qE '^DeletionDate=[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$' "$info"
  check "keep 2: $n.trashinfo date" 0 $?
  check "keep 2: $n.trashinfo dated today" "$(date +%Y-%m-%d)" "$(sed -n 's/^DeletionDate=\(.\{10\}\).*/\1/p' "$info")"
done

# Keep=1: -10 and the first of today go; the read-only one stays again.
run settings Keep=1 >/dev/null
run here --quiet "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "keep 1: exit 0" 0 $?
check "keep 1: the folder after" \
  "$(echo Alpha Alpha_20241231.zip $others Alpha_${today}-1.zip | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" \
  "$(listing "$proj")"
check "keep 1: moved, named" 2 "$(grep -c 'moved to the trash' "$work/err")"

# Keep=0 keeps every archive. The plain name of today is free again, yet the day numbers on, so
# that the new archive sorts after the older one of the day.
run settings Keep=0 >/dev/null
run here --quiet "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "keep 0: exit 0" 0 $?
check "keep 0: nothing said" "" "$(tr -d '\r' <"$work/err")"
check "keep 0: the folder after" \
  "$(echo Alpha Alpha_20241231.zip $others Alpha_${today}-1.zip Alpha_${today}-2.zip | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" \
  "$(listing "$proj")"

# A trash that cannot take a file (its files/ is a file here): the archive stays, and is named.
if [ -z "$runner" ]; then
  mv "$trash/files" "$work/files" && echo blocked >"$trash/files"
  run settings Keep=1 >/dev/null
  run here --quiet "$(arg "$proj/Alpha")" >/dev/null 2>"$work/err"; check "no trash: exit 0" 0 $?
  check "no trash: every archive stays" \
    "$(echo Alpha Alpha_20241231.zip $others Alpha_${today}-1.zip Alpha_${today}-2.zip Alpha_${today}-3.zip | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" \
    "$(listing "$proj")"
  check "no trash: each named" 2 "$(grep -c "kept, though older than those kept: the trash could not take it: $proj/Alpha_${today}" "$work/err")"
  check "no trash: its files/ untouched" blocked "$(cat "$trash/files")"
  rm "$trash/files" && mv "$work/files" "$trash/files"
  # A link named like a newer archive is none of ours: it takes no place, and goes nowhere.
  links=$work/links && mkdir -p "$links/Gamma" && echo gamma >"$links/Gamma/g.txt"
  echo old >"$links/Gamma_20250101.zip" && ln -s "$links/Gamma/g.txt" "$links/Gamma_20991231.zip"
  run settings Keep=2 >/dev/null
  run here --quiet "$links/Gamma" >/dev/null 2>&1
  check "a link named like an archive neither counts nor goes" \
    "Gamma Gamma_20250101.zip Gamma_${today}.zip Gamma_20991231.zip" "$(listing "$links")"
fi

# A project named with a line break: a line about one of its archives stays one line, the break
# escaped. Windows names hold no line break.
if [ -z "$runner" ]; then
  broken=$work/broken && name=$'two\nlines' && mkdir -p "$broken/$name"
  echo two >"$broken/$name/t.txt" && echo old >"$broken/${name}_20250101.zip"
  run settings Keep=1 >/dev/null
  run preview "$broken/$name" >/dev/null 2>"$work/err"
  check "a line break in the name: preview says it in one line" \
    "fernstow: keeping the newest 1, the backup would move to the trash: $broken/two\x0Alines_20250101.zip" "$(cat "$work/err")"
  run here --quiet "$broken/$name" >/dev/null 2>"$work/err"
  check "a line break in the name: the backup says it in one line" \
    "fernstow: moved to the trash, to keep the newest archives: $broken/two\x0Alines_20250101.zip" "$(cat "$work/err")"
  rm -f "$trash/files/${name}_20250101.zip" "$trash/info/${name}_20250101.zip.trashinfo"
fi

# A second file system: its own top-level trash, Path= relative to its top.
if [ -n "$runner" ]; then
  :  # Wine's Recycle Bin is the home trash alone
elif ! mkdir -p "$work/mnt" || ! mount -t tmpfs -o size=8m tmpfs "$work/mnt" 2>"$work/mount-err"; then
  echo "SKIP: the second file system: tmpfs cannot be mounted here ($(cat "$work/mount-err"))"
else
  trap 'umount "$work/mnt"; rm -rf "$work"' EXIT
  uid=$(id -u)
  second() {  # second CASE TRASH: two archives, Keep=1, the older in TRASH
    mkdir -p "$work/mnt/p/Alpha"
    echo alpha >"$work/mnt/p/Alpha/a.txt"
    echo old >"$work/mnt/p/Alpha_20250101.zip"
    run settings Keep=1 >/dev/null
    run here --quiet "$work/mnt/p/Alpha" >/dev/null 2>"$work/err"; check "$1: exit 0" 0 $?
    check "$1: the folder after" "Alpha Alpha_${today}.zip" "$(listing "$work/mnt/p")"
    check "$1: in its trash" old "$(cat "$2/files/Alpha_20250101.zip" 2>&1)"
    check "$1: its path from the top" "Path=p/Alpha_20250101.zip" "$(grep '^Path=' "$2/info/Alpha_20250101.zip.trashinfo" 2>&1)"
    check "$1: not in the home trash" "" "$(ls "$trash/info" | grep -v trashinfo)"
    rm -rf "$work/mnt/p"
  }
  second "tmpfs" "$work/mnt/.Trash-$uid"
  check "tmpfs: the trash is the user's alone" 700 "$(stat -c %a "$work/mnt/.Trash-$uid")"
  rm -rf "$work/mnt/.Trash-$uid"
  mkdir -m 1777 "$work/mnt/.Trash"
  second "tmpfs with a shared .Trash" "$work/mnt/.Trash/$uid"
  [ ! -e "$work/mnt/.Trash-$uid" ]; check "tmpfs with a shared .Trash: no .Trash-$uid" 0 $?
  rm -rf "$work/mnt/.Trash"; mkdir -m 0777 "$work/mnt/.Trash"
  second "tmpfs with a .Trash that is not sticky" "$work/mnt/.Trash-$uid"
fi

finish keep_tests
