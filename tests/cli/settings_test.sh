#!/usr/bin/env bash
# fernstow settings as a user meets its edges: long values, a hand-written flag, "~", two savers
# at once, an unreadable file, and a backup folder that is not there yet.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"
ini=$XDG_CONFIG_HOME/fernstow/Fernstow.ini
mkdir -p "$work/home" "$work/proj/Alpha"
echo alpha >"$work/proj/Alpha/a.txt"
export HOME=$work/home

# Values are read back up to 2,046 characters whole; a longer one is refused and nothing is saved.
"$fernstow" settings Ext=bak >/dev/null; check "a first save exits 0" 0 $?
before=$(cat "$ini")
for value in "$(printf 'd%.0s' {1..2047})" "$(printf '한%.0s' {1..2047})" "$(printf 'd%.0s' {1..3000})"; do
  "$fernstow" settings Ext=zip Dir="$value" 2>"$work/err"; check "Dir of ${#value} characters: exit 2" 2 $?
  grep -q '^fernstow: Dir takes at most 2046 characters' "$work/err"; check "Dir of ${#value} characters: said" 0 $?
done
"$fernstow" settings BackupDir="/$(printf 'b%.0s' {1..2046})" 2>/dev/null; check "a long BackupDir: exit 2" 2 $?
check "refused values save nothing" "$before" "$(cat "$ini")"
for value in "$(printf 'd%.0s' {1..2046})" "$(printf '한%.0s' {1..2046})"; do
  "$fernstow" settings Dir="$value"; check "Dir of ${#value} characters: saved" 0 $?
  check "Dir of ${#value} characters: read back whole" "Dir=$value" "$("$fernstow" settings | grep '^Dir=')"
done
"$fernstow" settings Dir= >/dev/null

# Blanks around a value are no part of it: it is stored as it is read back.
"$fernstow" settings "BackupDir= $work/bk " "Ext= bak "; check "blanks around values: exit 0" 0 $?
check "blanks around values: stored without them" "BackupDir=$work/bk Ext=bak" \
  "$(grep -E '^(BackupDir|Ext)=' "$ini" | sort | xargs)"
"$fernstow" settings BackupDir= Ext=bak >/dev/null

# GitIgnore is off until set, shown and saved as set, and takes no value but a flag's.
check "GitIgnore is off by default" "GitIgnore=0" "$("$fernstow" settings | grep '^GitIgnore=')"
"$fernstow" settings GitIgnore=1; check "GitIgnore=1: exit 0" 0 $?
check "GitIgnore=1: shown" "GitIgnore=1" "$("$fernstow" settings | grep '^GitIgnore=')"
check "GitIgnore=1: in the file" "GitIgnore=1" "$(grep '^GitIgnore=' "$ini")"
before=$(cat "$ini")
"$fernstow" settings GitIgnore=2 2>"$work/err"; check "GitIgnore=2: exit 2" 2 $?
check "GitIgnore=2: said" 'fernstow: "2" is no value for the flag GitIgnore (1, 0, true or false)' "$(head -1 "$work/err")"
check "GitIgnore=2: nothing saved" "$before" "$(cat "$ini")"
"$fernstow" settings gitignore=false; check "gitignore=false: exit 0" 0 $?
check "GitIgnore off again" "GitIgnore=0" "$("$fernstow" settings | grep '^GitIgnore=')"

# Encrypt is off until set, shown and saved as set; the sealed password is a key of its own.
check "Encrypt is off by default" "Encrypt=0" "$("$fernstow" settings | grep '^Encrypt=')"
"$fernstow" settings Encrypt=1; check "Encrypt=1: exit 0" 0 $?
check "Encrypt=1: in the file" "Encrypt=1" "$(grep '^Encrypt=' "$ini")"
check "the sealed password's key is shown" "ProtectedPassword=" "$("$fernstow" settings | grep '^ProtectedPassword=')"
"$fernstow" settings Encrypt=0 >/dev/null

# Keep counts archives: 0 until set, a whole number of 0 or more, anything else refused unsaved;
# a hand-written word or negative number reads as 0, and the command says so.
check "Keep is 0 by default" "Keep=0" "$("$fernstow" settings | grep '^Keep=')"
"$fernstow" settings keep=3; check "Keep=3: exit 0" 0 $?
check "Keep=3: in the file" "Keep=3" "$(grep '^Keep=' "$ini")"
before=$(cat "$ini")
for value in abc -1 1.5 0x10 ""; do
  "$fernstow" settings Keep="$value" 2>"$work/err"; check "Keep=$value: exit 2" 2 $?
  check "Keep=$value: said" "fernstow: \"$value\" is no value for Keep (a whole number of 0 or more)" "$(head -1 "$work/err")"
  check "Keep=$value: nothing saved" "$before" "$(cat "$ini")"
done
for value in abc -2; do
  sed -i "s/^Keep=.*/Keep=$value/" "$ini"
  "$fernstow" settings >"$work/out" 2>"$work/err"; check "Keep=$value by hand: exit 0" 0 $?
  check "Keep=$value by hand: told" "fernstow: Keep holds \"$value\", which is no whole number of 0 or more: its default, 0, is in force" "$(cat "$work/err")"
  check "Keep=$value by hand: 0 shown" "Keep=0" "$(grep '^Keep=' "$work/out")"
done
"$fernstow" settings Keep=0 >/dev/null

# A BackupDir written by hand past the limit is read cut: never used, nor offered by the menu.
cp "$ini" "$work/kept.ini"
long="$work/cut/$(printf 'c%.0s' {1..2100})"
sed -i "s|^BackupDir=.*|BackupDir=$long|" "$ini"
(cd "$work/proj" && "$fernstow" backup Alpha) 2>"$work/err" >/dev/null </dev/null; check "backup into a cut folder: exit 2" 2 $?
grep -q 'it may have been cut short' "$work/err"; check "backup into a cut folder: said" 0 $?
[ ! -e "$work/cut" ]; check "backup into a cut folder: nothing made" 0 $?
check "the menu offers no cut backup folder" 2 "$(cd "$work/proj" && "$fernstow" menu Alpha | wc -l)"
cp "$work/kept.ini" "$ini"

# A flag written by hand as a word reads its default, and the command says so, a line a key.
sed -i 's/^CBuilder=1/CBuilder=true/; s/^VC4=0/VC4=yes/; s/^Delphi1=0/Delphi1=false/' "$ini"
"$fernstow" settings >"$work/out" 2>"$work/err"; check "words in flags: exit 0" 0 $?
check "words in flags: named with the value in force" \
  "fernstow: CBuilder holds \"true\", which is no number: its default, 1, is in force
fernstow: VC4 holds \"yes\", which is no number: its default, 0, is in force
fernstow: Delphi1 holds \"false\", which is no number: its default, 0, is in force" "$(cat "$work/err")"
check "words in flags: the defaults shown" "CBuilder=1 VC4=0 Delphi1=0" \
  "$(grep -E '^(CBuilder|VC4|Delphi1)=' "$work/out" | tr '\n' ' ' | sed 's/ $//')"
cp "$work/kept.ini" "$ini"

# "~" alone or before a separator is the home folder; another user's "~name" is refused.
(cd /tmp && "$fernstow" settings BackupDir='~/bk')
check "~/bk is in the home folder" "BackupDir=$HOME/bk" "$("$fernstow" settings | grep '^BackupDir=')"
"$fernstow" settings BackupDir='~'
check "~ is the home folder" "BackupDir=$HOME" "$("$fernstow" settings | grep '^BackupDir=')"
"$fernstow" settings BackupDir='~other/bk' 2>"$work/err"; check "~other: exit 2" 2 $?
grep -q 'only ~ alone or followed by a separator' "$work/err"; check "~other: said" 0 $?

# A save is one replacement of the file, flushed once.
strace -f -qq -e trace=fsync,fdatasync,rename,renameat,renameat2 -o "$work/trace" "$fernstow" settings Ext=one
check "a save renames once" 1 "$(grep -cE 'rename' "$work/trace")"
check "a save flushes once" 1 "$(grep -cE 'fsync|fdatasync' "$work/trace")"

# Savers at once, each with a whole set of its own: the file is one of the sets, never a mixture.
flags=(CBuilder CBuilder1 CBuilder2 CBuilder3 CBuilder4 CBuilder5 VC VC1 VC2 VC3 VC4 VC5 VC6
       Delphi Delphi1 Delphi2 Delphi3 User UserZip UserExe UserTmp Verify GitIgnore Encrypt)
set_of() {  # set_of N: every key, its value of set N
  local i=0 flag
  for flag in "${flags[@]}"; do echo "$flag=$(((i + $1) % 2))"; i=$((i + 1)); done
  echo "Ext=ext$1" "Dir=dir$1" "BackupDir=/backup/$1" "Password=pw$1" | tr ' ' '\n'
}
savers=6
for n in $(seq $savers); do
  XDG_CONFIG_HOME=$work/alone$n "$fernstow" settings $(set_of "$n")
done
mixed=0
for round in $(seq 10); do
  for n in $(seq $savers); do "$fernstow" settings $(set_of "$n") & done
  wait
  whole=0
  for n in $(seq $savers); do cmp -s "$ini" "$work/alone$n/fernstow/Fernstow.ini" && whole=1; done
  [ $whole = 1 ] || mixed=$((mixed + 1))
done
check "savers at once: the file is always one whole set" 0 $mixed

# With a settings file that cannot be read, backup does not guess the backup folder.
printf '[cfg]\nBackupDir=%s\0' "$work/backups" >"$ini"
(cd "$work/proj" && "$fernstow" backup Alpha) >/dev/null 2>"$work/err" </dev/null; check "backup with unreadable settings: exit 2" 2 $?
grep -q '^fernstow: the backup folder is unknown while the settings cannot be read' "$work/err"
check "backup with unreadable settings: said" 0 $?
grep -q 'no backup folder is set' "$work/err"; check "backup with unreadable settings: not 'no backup folder'" 1 $?
grep -q '[^ -~]' "$work/err"; check "backup with unreadable settings: nothing in Korean" 1 $?

# A backup folder that is not there is made, and the summary says so, once.
cp "$work/kept.ini" "$ini"
"$fernstow" settings BackupDir="$work/absent/deep" >/dev/null 2>&1
(cd "$work/proj" && "$fernstow" backup Alpha) >/dev/null 2>"$work/err" </dev/null; check "a backup into a new folder: exit 0" 0 $?
check "a made folder is said" "fernstow: made the folder, which was not there: $work/absent/deep" \
  "$(grep 'made the folder' "$work/err")"
(cd "$work/proj" && "$fernstow" backup Alpha) >/dev/null 2>"$work/err" </dev/null
grep -q 'made the folder' "$work/err"; check "a folder that is there is not said" 1 $?

finish settings
