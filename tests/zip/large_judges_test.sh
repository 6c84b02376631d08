#!/usr/bin/env bash
# The long judging past 4 GiB: an entry of more than 4 GiB written by us (from a sparse file, so
# that making it is quick), and our addition behind a stored entry of 4 GiB and more written by
# Python, so that our local header and the directory start past 4 GiB. unzip, 7-Zip, bsdtar and
# Python's zipfile (its CRC check, names and sizes, streamed) accept both, each entry's central
# record needs at least the version its local header needs, and we list them.
set -u
fernstow=$1
zip_tool=$2
. "$(dirname "$0")/../support/checks.sh"
big_size=$((4 * 1024 * 1024 * 1024 + 4096))

judge_large() {  # judge_large DESCRIPTION ARCHIVE NAME=SIZE...
  local what=$1 zip=$2
  shift 2
  unzip -tqq "$zip" >/dev/null 2>&1; check "$what: unzip -t" 0 $?
  7z t "$zip" >/dev/null 2>&1; check "$what: 7z t" 0 $?
  bsdtar -tf "$zip" >/dev/null 2>&1; check "$what: bsdtar -tf" 0 $?
  python3 - "$zip" "$@" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    assert z.testzip() is None, "bad CRC"
    sizes = {i.filename: i.file_size for i in z.infolist() if not i.is_dir()}
    want = {n: int(s) for n, s in (p.split("=", 1) for p in sys.argv[2:])}
    assert sizes == want, f"{sizes} instead of {want}"
    with open(sys.argv[1], "rb") as f:
        for i in z.infolist():
            f.seek(i.header_offset + 4)
            local = int.from_bytes(f.read(2), "little")
            assert i.extract_version >= local, f"{i.filename}: version needed {i.extract_version}, locally {local}"
PY
  check "$what: Python's zipfile" 0 $?
}

truncate -s "$big_size" "$work/big.bin"
# Just under 4 GiB: its local header makes room for 64-bit sizes that its data then does not need.
near_size=$((4 * 1024 * 1024 * 1024 - 4096))
truncate -s "$near_size" "$work/near.bin"
printf 'small\n' >"$work/small.txt"
"$zip_tool" create "$work/ours.zip" &&
  "$zip_tool" add "$work/ours.zip" big.bin="$work/big.bin" near.bin="$work/near.bin" small.txt="$work/small.txt"
check "an entry past 4 GiB: we write" 0 $?
rm -f "$work/near.bin"
judge_large "an entry past 4 GiB" "$work/ours.zip" big.bin=$big_size near.bin=$near_size small.txt=6
check "an entry past 4 GiB: we list its size" "$big_size" \
  "$("$fernstow" list "$work/ours.zip" | awk -F'\t' '$1 == "big.bin" { print $4 }')"
rm -f "$work/ours.zip"

python3 - "$work/python.zip" "$work/big.bin" <<'PY'
import shutil, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_STORED, allowZip64=True) as z:
    with open(sys.argv[2], "rb") as source, z.open("zeros.bin", "w", force_zip64=True) as f:
        shutil.copyfileobj(source, f, 1 << 20)
PY
check "Python writes a stored entry past 4 GiB" 0 $?
rm -f "$work/big.bin"
"$zip_tool" add "$work/python.zip" small.txt="$work/small.txt"
check "a directory past 4 GiB: we append" 0 $?
judge_large "a directory past 4 GiB" "$work/python.zip" zeros.bin=$big_size small.txt=6
check "a directory past 4 GiB: we read" "entries: 2" "$("$fernstow" list "$work/python.zip" | tail -1)"

# Without its directory the archive is read by scanning the local headers: the ZIP64 sizes of the
# first, and the second's offset past 4 GiB, are taken whole, and an addition makes it sound again.
python3 - "$work/python.zip" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    end = max(i.header_offset for i in z.infolist())
with open(sys.argv[1], "r+b") as f:
    f.seek(end)
    header = f.read(30)
    f.truncate(end + 30 + int.from_bytes(header[26:28], "little") + int.from_bytes(header[28:30], "little") +
               int.from_bytes(header[18:22], "little"))
PY
"$fernstow" list "$work/python.zip" >"$work/list" 2>/dev/null
check "no directory: listed with a warning" 5 $?
check "no directory: the sizes of both" "zeros.bin=$big_size small.txt=6" "$(awk -F'\t' 'NF > 3 { printf "%s%s=%s", s, $1, $4; s = " " }' "$work/list")"
printf 'more\n' >"$work/more.txt"
"$zip_tool" add "$work/python.zip" more.txt="$work/more.txt"
check "no directory: we append" 0 $?
judge_large "no directory, then an addition" "$work/python.zip" zeros.bin=$big_size small.txt=6 more.txt=5

finish large-judges
