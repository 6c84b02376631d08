#!/usr/bin/env bash
# Files that shrink or grow while a backup reads them: each is stored as far as it was read, with
# the CRC and size of what was stored, named on stderr, and the backup exits 4. A library
# preloaded into the command changes each file right after the first read that takes its bytes:
# small files are read ahead on a worker, larger ones at their turn, the largest in blocks.
set -u
fernstow=$1
hook=$2
. "$(dirname "$0")/../support/checks.sh"
tree=$work/tree
mkdir -p "$tree/Chg" "$work/orig"
cd "$tree"

# name, size at opening, size once changed after the first read, size stored
cases="small-shrunk 400000 1000 400000
small-grown 400000 500000 400000
large-shrunk 3145728 1572864 1572864
large-grown 3145728 4194304 3145728
largest-shrunk 10485760 2621440 2621440
largest-grown 10485760 11534336 10485760"
changes=
while read -r name size resized _; do
  head -c "$size" /dev/urandom >"Chg/$name.bin"
  cp "Chg/$name.bin" "$work/orig/$name.bin"
  changes+="$resized $tree/Chg/$name.bin"$'\n'
done <<<"$cases"
printf 'still\n' >Chg/still.txt

# The sanitizers' runtime wants to come first among the libraries; the hook comes before it.
CHANGE_ON_READ=$changes LD_PRELOAD=$hook ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0 \
  "$fernstow" here Chg >"$work/out" 2>"$work/err"
check "changed while read: status 4" 4 $?
zip=$tree/Chg_$today.zip
check "changed while read: the archive's path is printed last" "$zip" "$(tail -1 "$work/out")"
while read -r name _; do
  grep -qxF "fernstow: stored as far as it was read, changed while it was read: $tree/Chg/$name.bin" "$work/err"
  check "changed while read: $name is reported" 0 $?
done <<<"$cases"
check "changed while read: nothing else is reported" 6 "$(grep -c '^fernstow: ' "$work/err")"

# Python's zipfile reads every entry back and checks its CRC; each holds what was read.
python3 - "$zip" "$work/orig" "$cases" <<'PY'; check "changed while read: each entry holds what was read" 0 $?
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    bad = z.testzip()
    if bad:
        sys.exit(f"testzip: {bad} is damaged")
    if z.read("Chg/still.txt") != b"still\n":
        sys.exit("still.txt differs")
    for line in sys.argv[3].splitlines():
        name, _, _, stored = line.split()
        info = z.getinfo(f"Chg/{name}.bin")
        original = open(os.path.join(sys.argv[2], f"{name}.bin"), "rb").read()
        if info.file_size != int(stored) or z.read(info) != original[: int(stored)]:
            sys.exit(f"{name}: {info.file_size} bytes stored, {stored} read")
PY

finish changed
