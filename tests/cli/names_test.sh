#!/usr/bin/env bash
# Every listed file becomes its own entry, whatever its name: letter case, backslashes and colons
# (ordinary characters of a Linux file name), folders of one name from different parents, and a
# folder whose name begins with "_". Each archive is judged by unzip, Python's zipfile and 7-Zip,
# and extracted by each of them back to the very files it was made from.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"

# judge DESCRIPTION ARCHIVE FOLDER...: the readers accept ARCHIVE, and each extracts FOLDER... as
# it is (the archives themselves aside, which may have been written into one of them).
judge() {
  local what=$1 zip=$2 out reader
  shift 2
  unzip -tqq "$zip" >/dev/null 2>&1; check "$what: unzip -t" 0 $?
  7z t "$zip" >/dev/null 2>&1; check "$what: 7z t" 0 $?
  python3 -c 'import sys, zipfile; sys.exit(zipfile.ZipFile(sys.argv[1]).testzip() is not None)' "$zip"
  check "$what: Python's testzip" 0 $?
  for reader in python unzip 7z; do
    out=$(mktemp -d "$work/x.XXXX")
    case $reader in
      python) python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$out" ;;
      unzip) unzip -qq "$zip" -d "$out" ;;
      7z) 7z x -y -o"$out" "$zip" >/dev/null ;;
    esac
    for folder in "$@"; do
      diff -r --no-dereference -x '*.zip' "$tree/$folder" "$out/$folder" >/dev/null; check "$what: $reader extracts $folder byte for byte" 0 $?
    done
  done
}

tree=$work/tree
mkdir -p "$tree/P/Src" "$tree/P/src" "$tree/P/a" "$tree/P/x:"
printf 'upper\n' >"$tree/P/Src/a.txt"
printf 'lower\n' >"$tree/P/src/a.txt"
printf 'R\n' >"$tree/P/README"
printf 'r\n' >"$tree/P/readme"
printf 'backslash\n' >"$tree/P/a\\b.txt"
printf 'real\n' >"$tree/P/a/b.txt"
printf 'colon\n' >"$tree/P/x:/inner.txt"
printf 'not a share\n' >"$tree/P/\\\\srv\\share"
cd "$tree"
"$fernstow" here P >"$work/out" 2>"$work/err"; check "names: here exits 0" 0 $?
check "names: every file is logged" 8 "$(($(wc -l <"$work/out") - 1))"
grep -q '^8 files, 5 folders,' "$work/err"; check "names: the summary counts the entries" 0 $?
judge "names" "$tree/P_$today.zip" P

mkdir -p "$tree/p1/X" "$tree/p2/X"
printf 'one\n' >"$tree/p1/X/same.txt"
printf 'two\n' >"$tree/p2/X/same.txt"
"$fernstow" here --quiet p1/X p2/X >"$work/out"; check "parents: here exits 0" 0 $?
judge "parents" "$(cat "$work/out")" p1 p2

mkdir -p "$tree/_build"
printf 'built\n' >"$tree/_build/out.txt"
"$fernstow" here --quiet _build >"$work/out" 2>"$work/err"; check "underscore: here exits 0" 0 $?
check "underscore: the archive is named for the folder" "$tree/_build_$today.zip" "$(cat "$work/out")"
"$fernstow" here _build >/dev/null 2>"$work/err"
grep -q '^1 file, 1 folder, ' "$work/err"; check "the summary says 1 file, 1 folder" 0 $?

# A folder named like the next numbered archive is passed over.
mkdir "$tree/_build_$today-2.zip"
"$fernstow" here --quiet _build >"$work/out"
check "a taken numbered name is passed over" "$tree/_build_$today-3.zip" "$(cat "$work/out")"

finish names
