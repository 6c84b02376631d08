#!/usr/bin/env bash
# Independent readers judge the archive component both ways: unzip, Python's zipfile, 7-Zip and
# bsdtar accept what it writes, also after it appended to their own archives; and it reads every
# peer archive as the table of expectations says, without crash or hang.
set -u
fernstow=$1
zip_tool=$2
peers=$3
expected=$4
. "$(dirname "$0")/../support/checks.sh"
# What our reader sees in one archive: "N", "N bad" (listed with a warning, exit 5) or "not an archive".
seen() {
  local out rc
  out=$(timeout 20 "$fernstow" list "$1" 2>/dev/null)
  rc=$?
  case $rc in
    3) echo "not an archive" ;;
    0) grep '^entries: ' <<<"$out" | cut -d' ' -f2 ;;
    5) echo "$(grep '^entries: ' <<<"$out" | cut -d' ' -f2) bad" ;;
    *) echo "exit $rc" ;;
  esac
}
# The other writers' archives live beside the checkout, in shared/; without them that part is
# skipped, and the judging of our own archives below still runs.
if [ -d "$peers" ]; then
  for zip in "$peers"/*; do
    name=$(basename "$zip")
    [ "$name" = MANIFEST.tsv ] && continue
    check "peer archive $name" "$(awk -F'\t' -v f="$name" '$1 == f { print $2 }' "$expected")" "$(seen "$zip")"
  done
else
  echo "SKIPPED: no other writers' archives at $peers; our own archives are still judged"
fi

# Every reader accepts ARCHIVE, and Python finds in it exactly the files NAME=FILE given (@LIST:
# the lines of the file LIST), byte for byte, and the comment COMMENT.
judge() {  # judge DESCRIPTION ARCHIVE COMMENT NAME=FILE...
  local what=$1 zip=$2 comment=$3
  shift 3
  unzip -tqq "$zip" >/dev/null 2>&1; check "$what: unzip -t" 0 $?
  7z t "$zip" >/dev/null 2>&1; check "$what: 7z t" 0 $?
  bsdtar -tf "$zip" >/dev/null 2>&1; check "$what: bsdtar -tf" 0 $?
  python3 - "$zip" "$comment" "$@" <<'PY'
import sys, zipfile
path, comment = sys.argv[1], sys.argv[2]
pairs = [p for a in sys.argv[3:] for p in (open(a[1:]).read().splitlines() if a.startswith("@") else [a])]
with zipfile.ZipFile(path) as z:
    assert z.testzip() is None, "bad CRC"
    files = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
    want = {n: open(f, "rb").read() for n, f in (p.split("=", 1) for p in pairs)}
    assert files == want, f"entries {sorted(files)} instead of {sorted(want)}"
    assert z.comment == comment.encode(), f"comment {z.comment!r}"
PY
  check "$what: Python's zipfile" 0 $?
}

src=$work/src
mkdir -p "$src/한글"
printf 'one\n' >"$src/one.txt"
: >"$src/empty.txt"
printf '안녕하세요\n' >"$src/한글/이름.txt"
head -c 200000 /dev/urandom >"$src/noise.bin"
printf 'replaced\n' >"$src/new-one.txt"
mine=(one.txt="$src/one.txt" empty.txt="$src/empty.txt" 한글/이름.txt="$src/한글/이름.txt" noise.bin="$src/noise.bin")

# Our own archives: Korean names, an empty file, deflate output past 64 KiB, a replaced entry,
# and removals in place, by rebuilding in memory and through a temporary file.
ours=$work/ours.zip
"$zip_tool" create "$ours" && "$zip_tool" add "$ours" "${mine[@]}"
judge "our archive" "$ours" "" "${mine[@]}"
"$zip_tool" add "$ours" one.txt="$src/new-one.txt"
judge "a replaced entry" "$ours" "" one.txt="$src/new-one.txt" "${mine[@]:1}"
"$zip_tool" comment "$ours" "kept comment"
for how in "" rebuild temp; do
  cp "$ours" "$work/removed.zip"
  "$zip_tool" remove "$work/removed.zip" noise.bin $how
  judge "removal ${how:-in place}" "$work/removed.zip" $'kept comment\r\n' one.txt="$src/new-one.txt" "${mine[@]:1:2}"
done

# A large file of text and random bytes, deflated in blocks by two threads into one stream.
python3 - "$src/big.bin" <<'PY'
import os, random, sys
rng = random.Random(12)
words = [b"int", b"return", b"static", b"archive", b"entry", b"offset", b"fernstow", b"{", b"}", b";\n"]
with open(sys.argv[1], "wb") as f:
    for mib in range(40):
        if mib % 2:
            f.write(os.urandom(1 << 20))
        else:
            f.write(b" ".join(rng.choices(words, k=1 << 18))[:1 << 20])
PY
"$zip_tool" create "$work/big.zip" && "$zip_tool" add "$work/big.zip" --threads=2 big.bin="$src/big.bin"
check "a large file: we write" 0 $?
judge "a large file deflated in blocks" "$work/big.zip" "" big.bin="$src/big.bin"

# Other writers' archives, plain, with a comment, and with data descriptors (written to a pipe),
# then appended to by us: every old entry stays as it was and the comment survives.
tree=$work/tree
mkdir -p "$tree/dir"
printf 'alpha\n' >"$tree/a.txt"
head -c 100000 /dev/urandom >"$tree/dir/b.bin"
theirs=(a.txt="$tree/a.txt" dir/b.bin="$tree/dir/b.bin")
python_write() {  # python_write ARCHIVE|- COMMENT
  python3 - "$@" <<'PY'
import sys, zipfile
out, comment = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(sys.stdout.buffer if out == "-" else out, "w", zipfile.ZIP_DEFLATED) as z:
    z.write("a.txt")
    z.write("dir/b.bin")
    z.comment = comment.encode()
PY
}
append_to() {  # append_to WRITER COMMENT COMMAND...
  local writer=$1 comment=$2 zip=$work/$1.zip
  shift 2
  rm -f "$zip"
  (cd "$tree" && "$@") >"$work/made" 2>/dev/null; check "$writer writes" 0 $?
  [ -s "$zip" ] || cp "$work/made" "$zip"
  "$zip_tool" add "$zip" 한글/이름.txt="$src/한글/이름.txt" noise.bin="$src/noise.bin"
  check "$writer: we append" 0 $?
  judge "$writer + ours" "$zip" "$comment" "${theirs[@]}" 한글/이름.txt="$src/한글/이름.txt" noise.bin="$src/noise.bin"
}
append_to info-zip "" zip -q -r "$work/info-zip.zip" a.txt dir
append_to info-zip-comment "zip comment" sh -c "echo 'zip comment' | zip -q -z -r '$work/info-zip-comment.zip' a.txt dir"
append_to info-zip-descriptors "" sh -c "zip -q -r - a.txt dir | cat"
append_to 7-zip "" 7z a -tzip -bd -bso0 "$work/7-zip.zip" a.txt dir/b.bin
append_to bsdtar "" bsdtar --format zip -cf "$work/bsdtar.zip" a.txt dir/b.bin
append_to python "" python_write "$work/python.zip" ""
append_to python-comment "python comment" python_write "$work/python-comment.zip" "python comment"
append_to python-descriptors "streamed" python_write - "streamed"

# Crafted archives: the end record behind a 2 KiB comment, or behind end-record signatures inside
# the comment (which mislead unzip and Python, not 7-Zip or bsdtar), is found; a directory that runs
# past the end of the file or misses its size is listed as damaged, with a warning and exit 5.
crafted=$(dirname "$0")/crafted
while IFS=: read -r name want; do
  check "crafted archive $name" "$want" "$(seen "$crafted/$name")"
  [[ $want == *bad ]] || continue
  "$fernstow" list "$crafted/$name" 2>&1 >/dev/null | grep -q "^fernstow: warning: .*$name: its central directory is damaged"
  check "crafted archive $name: the warning says why" 0 $?
done <<'TABLE'
comment_long.zip:2
comment_fake_end.zip:2
central_name_past_end.zip:1 bad
central_extra_past_end.zip:1 bad
directory_size_huge.zip:2 bad
TABLE
7z t "$crafted/comment_fake_end.zip" >/dev/null 2>&1; check "signatures in the comment: 7z t" 0 $?
bsdtar -tf "$crafted/comment_fake_end.zip" >/dev/null 2>&1; check "signatures in the comment: bsdtar -tf" 0 $?
# Appended to, the archive with the long comment keeps its entries and its comment.
long=$work/comment_long.zip
cp "$crafted/comment_long.zip" "$long"
python3 -c 'print("one " * 40, end="")' >"$work/one.txt"
printf two >"$work/two.txt"
comment=$(python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).comment)' "$long")
check "a 2 KiB comment: Python reads it" 2048 "${#comment}"
judge "a 2 KiB comment" "$long" "$comment" long/one.txt="$work/one.txt" long/two.txt="$work/two.txt"
"$zip_tool" add "$long" noise.bin="$src/noise.bin"; check "a 2 KiB comment: we append" 0 $?
judge "a 2 KiB comment + ours" "$long" "$comment" long/one.txt="$work/one.txt" long/two.txt="$work/two.txt" \
  noise.bin="$src/noise.bin"

# Past the classic limits: 70,000 tiny files in 70 folders take the ZIP64 end records; every
# reader accepts the archive, ours too, and so after we appended to other writers' ZIP64 archives.
many=$work/many
python3 - "$many" >"$work/many.list" <<'PY'
import os, sys
root = sys.argv[1]
for i in range(70000):
    folder = os.path.join(root, str(i // 1000))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{i}.txt")
    with open(path, "w") as f:
        f.write(f"{i}\n")
    print(f"{i // 1000}/{i}.txt={path}")
PY
"$zip_tool" create "$work/many.zip" && "$zip_tool" add "$work/many.zip" @"$work/many.list"
check "70,000 files: we write" 0 $?
judge "70,000 files" "$work/many.zip" "" @"$work/many.list"
check "70,000 files: we read" 70070 "$(seen "$work/many.zip")"
"$zip_tool" add "$work/many.zip" noise.bin="$src/noise.bin"
judge "70,000 files + one" "$work/many.zip" "" @"$work/many.list" noise.bin="$src/noise.bin"

python_zip64() {  # python_zip64 ARCHIVE NAME=FILE...: each entry with its ZIP64 fields, needed or not
  python3 - "$@" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for pair in sys.argv[2:]:
        name, path = pair.split("=", 1)
        with z.open(name, "w", force_zip64=True) as f:
            f.write(open(path, "rb").read())
PY
}
append_to python-zip64 "" python_zip64 "$work/python-zip64.zip" "${theirs[@]}"
ours_too=(한글/이름.txt="$src/한글/이름.txt" noise.bin="$src/noise.bin")
append_many() {  # append_many WRITER COUNT COMMAND...: the writer's archive of the 70,000 files, the
  # path given last, appended to; COUNT entries then, folder entries included
  local writer=$1 count=$2 zip=$work/$1-many.zip
  shift 2
  rm -f "$zip"
  (cd "$many" && "$@" "$zip") >/dev/null 2>&1; check "$writer writes 70,000 files" 0 $?
  "$zip_tool" add "$zip" "${ours_too[@]}"
  check "$writer's 70,000 files: we append" 0 $?
  check "$writer's 70,000 files: we read" "$count" "$(seen "$zip")"
  judge "$writer's 70,000 files + ours" "$zip" "" @"$work/many.list" "${ours_too[@]}"
}
python_tree() {  # python_tree ARCHIVE: every file under the current folder
  python3 - "$1" <<'PY'
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1], "w") as z:
    for folder, _, files in sorted(os.walk(".")):
        for f in sorted(files):
            z.write(os.path.join(folder, f))
PY
}
append_many python 70003 python_tree
append_many info-zip 70073 sh -c 'zip -q -r "$0" *'
append_many 7-zip 70073 sh -c '7z a -tzip -bd -bso0 "$0" *'
append_many bsdtar 70073 sh -c 'bsdtar --format zip -cf "$0" *'

finish judges
