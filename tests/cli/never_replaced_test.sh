#!/usr/bin/env bash
# A backup never replaces a file: backups started together each keep an archive of their own under
# a name printed once. The archive's data is on the disk before it takes its name, and the name
# after; an archive of a folder that others cannot enter is the owner's alone.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"
tree=$work/tree
mkdir -p "$tree/P/src"
printf 'int main() {}\n' >"$tree/P/src/main.cpp"
head -c 20000 /dev/urandom >"$tree/P/noise.bin"
cd "$tree"

# Five at once into one folder, twenty times: five archives each time, each name printed once.
for round in $(seq 1 20); do
  for i in 1 2 3 4 5; do "$fernstow" here --quiet P >"$work/out$i" 2>"$work/err$i" & done
  wait
  printed=$(cat "$work"/out? | sort)
  made=$(for zip in P_"$today"*.zip; do printf '%s\n' "$tree/$zip"; done | sort)
  check "round $round: five names printed, each once" 5 "$(printf '%s\n' "$printed" | sort -u | wc -l)"
  check "round $round: the names printed are the archives made" "$made" "$printed"
  for zip in P_"$today"*.zip; do
    unzip -tqq "$zip" >/dev/null || check "round $round: $zip is whole" 0 1
  done
  check "round $round: no temporary file is left" "" "$(compgen -G ".fernstow-*")"
  rm -f P_"$today"*.zip
done

# The archive's data is flushed, then it takes its name (never replacing), then the folder is.
strace -f -y -e trace=fsync,fdatasync,renameat2,rename,renameat,link,linkat -o "$work/trace" \
  "$fernstow" here --quiet P >/dev/null
order=$(grep -E 'fsync|rename|link' "$work/trace" | sed -E \
  -e "s|.*fsync\([0-9]+<$tree/\.fernstow-[0-9a-f]{8}\.part>\) = 0|file flushed|" \
  -e "s|.*renameat2\(.*\"$tree/\.fernstow-[0-9a-f]{8}\.part\".*\"$tree/P_$today\.zip\", RENAME_NOREPLACE\) = 0|named|" \
  -e "s|.*fsync\([0-9]+<$tree>\) += 0|folder flushed|")
check "durability: flushed, named, the folder flushed, in this order" "file flushed
named
folder flushed" "$order"
rm -f P_"$today"*.zip

# The archive is never readable by more people than every selected folder.
umask 022
for mode in 700 750 711 755; do
  chmod "$mode" P
  "$fernstow" here --quiet P >/dev/null
  expected=600
  [ "$mode" = 755 ] && expected=644
  check "a $mode folder gives a $expected archive" "$expected" "$(stat -c %a "P_$today.zip")"
  rm -f P_"$today"*.zip
done
chmod 755 P
mkdir -m 700 Q
zip=$("$fernstow" here --quiet P Q)
check "a selection with one private folder gives a private archive" 600 "$(stat -c %a "$zip")"

finish never_replaced
