#!/usr/bin/env bash
# fernstow preview as a user runs it: what it prints is what the backup then holds, by unzip's
# own listing, and it writes nothing.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"

project=$work/Alpha
mkdir -p "$project/src/deep" "$project/build" "$project/empty" "$project/only ignored"
printf '*.log\nbuild/\n' >"$project/.gitignore"
printf 'secret*\n' >"$project/src/.fernstowignore"
for f in src/main.c src/deep/x.h 'src/한글 이름.txt' src/app.log src/secret.key build/out.o 'only ignored/x.log' \
         notes.bak a.obj; do
  printf 'data of %s\n' "$f" >"$project/$f"
done
"$fernstow" settings GitIgnore=1 Ext=bak >/dev/null

"$fernstow" preview "$project" >"$work/preview"; check "preview exits 0" 0 $?
[ -z "$(ls -A "$work" | grep -v -e '^Alpha$' -e '^config$' -e '^preview$')" ]; check "preview writes nothing" 0 $?
"$fernstow" here --quiet "$project" >"$work/archive"; check "the backup exits 0" 0 $?
unzip -Z1 "$(cat "$work/archive")" >"$work/held"
check "preview prints the archive's entries in its order" "$(cat "$work/held")" "$(cat "$work/preview")"

"$fernstow" preview --excluded "$project" >"$work/excluded"; check "preview --excluded exits 0" 0 $?
expected=$(printf '%s\n' \
  "$project/.gitignore:1:*.log	Alpha/only ignored/x.log" \
  "$project/.gitignore:1:*.log	Alpha/src/app.log" \
  "$project/.gitignore:2:build/	Alpha/build/" \
  "$project/src/.fernstowignore:1:secret*	Alpha/src/secret.key" \
  "CBuilder3:.obj	Alpha/a.obj" \
  "Ext:bak	Alpha/notes.bak" | LC_ALL=C sort -t"$(printf '\t')" -k2)
check "preview --excluded names each rule" "$expected" "$(cat "$work/excluded")"

touch "$project/.fernstow-0badc0de.part"
"$fernstow" preview --excluded "$project" | grep -q "^(a backup's temporary archive)	Alpha/.fernstow-0badc0de.part$"
check "a temporary archive is left out and said so" 0 $?
mkfifo "$project/pipe"
"$fernstow" preview "$project" >/dev/null 2>"$work/err"; check "something to skip: exit 4" 4 $?
grep -q 'pipe' "$work/err"; check "the skipped item is named on stderr" 0 $?
"$fernstow" preview 2>/dev/null; check "no folder: exit 2" 2 $?
"$fernstow" preview --frobnicate "$project" 2>/dev/null; check "an unknown option: exit 2" 2 $?
"$fernstow" preview "$work/none" 2>/dev/null; check "a missing folder: exit 2" 2 $?
finish preview
