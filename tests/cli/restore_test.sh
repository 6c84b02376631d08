#!/usr/bin/env bash
# unzip, 7-Zip, bsdtar and Python's zipfile each restore the tree a backup was made of: empty
# folders, a project of nothing else, and a Korean folder holding Korean and Thai names, which
# must come back as one folder. With a runner (Wine in a Korean locale), an all-Korean tree keeps
# its names in code page 949 with bit 11 clear. Natively, a selection of a folder and a link to
# one of its subfolders gives no two entries of one name.
set -u
fernstow=$1
runner=${2:-}
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/runner.sh"
export LC_ALL=C.UTF-8  # the readers write UTF-8 names as they are

# backup DESCRIPTION PARENT FOLDER...: backs the folders of PARENT up beside them; prints the archive.
backup() {
  local what=$1 parent=$2 folder args=()
  shift 2
  for folder in "$@"; do args+=("$(arg "$parent/$folder")"); done
  run here --quiet "${args[@]}" >"$work/out" 2>"$work/err"; check "$what: here exits 0" 0 $?
  unarg "$(tail -1 "$work/out")"
}

# restores DESCRIPTION ARCHIVE PARENT [ENCODING]: each reader extracts ARCHIVE into exactly the
# tree of PARENT (the archive aside): the same folders, empty ones included, names and bytes.
# Python reads names without bit 11 in ENCODING, as any reader must be told.
restores() {
  local what=$1 zip=$2 parent=$3 encoding=${4:-} out reader
  for reader in unzip 7z bsdtar python; do
    out=$(mktemp -d "$work/x.XXXX")
    case $reader in
      unzip) unzip -qq "$zip" -d "$out" ;;
      7z) 7z x -y -o"$out" "$zip" >/dev/null ;;
      bsdtar) bsdtar -xf "$zip" -C "$out" ;;
      python) python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1], metadata_encoding=sys.argv[3] or None).extractall(sys.argv[2])' "$zip" "$out" "$encoding" ;;
    esac
    check "$what: $reader exits 0" 0 $?
    diff -r --no-dereference -x '*.zip' "$parent" "$out" >"$work/diff" 2>&1; check "$what: $reader restores the tree" "" "$(cat "$work/diff")"
  done
}

# Each entry's kind of name (ascii or not), UTF-8 flag and "version made by" host, once each.
hosts() {
  python3 - "$1" <<'PY'
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    seen = {("ascii" if i.filename.isascii() else "other", i.flag_bits >> 11 & 1, i.create_system) for i in z.infolist()}
print("\n".join(" ".join(map(str, s)) for s in sorted(seen)))
PY
}

empty=$work/empty
mkdir -p "$empty/ED/empty1" "$empty/ED/nested/empty2" "$empty/ED/full"
printf 'a\n' >"$empty/ED/a.txt"
printf 'b\n' >"$empty/ED/full/b.txt"
restores "empty folders" "$(backup "empty folders" "$empty" ED)" "$empty"

only=$work/only
mkdir -p "$only/Only/e1/e2" "$only/Only/e3"
restores "a project of empty folders" "$(backup "a project of empty folders" "$only" Only)" "$only"

host=3 dos=3
[ -n "$runner" ] && host=10 dos=0
mixed=$work/mixed
mkdir -p "$mixed/Proj/한글폴더"
printf 'korean\n' >"$mixed/Proj/한글폴더/이름.txt"
printf 'thai\n' >"$mixed/Proj/한글폴더/ไทย.txt"
printf 'plain\n' >"$mixed/Proj/read.me"
zip=$(backup "Korean and Thai" "$mixed" Proj)
check "Korean and Thai: UTF-8 names flagged, their host one whose names readers take so" "ascii 0 $dos
other 1 $host" "$(hosts "$zip")"
restores "Korean and Thai" "$zip" "$mixed"

if [ -n "$runner" ]; then
  korean=$work/korean
  mkdir -p "$korean/Proj/한글폴더"
  printf 'korean\n' >"$korean/Proj/한글폴더/이름.txt"
  zip=$(backup "all Korean" "$korean" Proj)
  check "all Korean: code page 949, bit 11 clear, made on MS-DOS" "ascii 0 0
other 0 0" "$(hosts "$zip")"
  python3 - "$zip" <<'PY'; check "all Korean: the names in code page 949" 0 $?
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], metadata_encoding="cp949") as z:
    names = sorted(i.filename for i in z.infolist())
sys.exit(names != ["Proj/", "Proj/한글폴더/", "Proj/한글폴더/이름.txt"])
PY
else
  linked=$work/linked
  mkdir -p "$linked/S/sub"
  printf 'x\n' >"$linked/S/sub/x.txt"
  ln -s sub "$linked/S/lnk"
  zip=$(backup "a folder and a link in it" "$linked" S S/lnk)
  unzip -qq "$zip" -d "$work/linked-out"; check "a folder and a link in it: unzip exits 0" 0 $?
  python3 - "$zip" <<'PY'; check "a folder and a link in it: no two entries of one name" 0 $?
import sys, zipfile
names = [n.rstrip("/") for n in zipfile.ZipFile(sys.argv[1]).namelist()]
sys.exit(len(names) != len(set(names)))
PY
fi

finish restore
