#!/usr/bin/env bash
# The fernstow command as a user runs it: its output, its exit statuses, the file it writes.
set -u
fernstow=$1
. "$(dirname "$0")/../support/checks.sh"

"$fernstow" --help >"$work/out" 2>&1; check "--help exits 0" 0 $?
grep -q '^usage: fernstow' "$work/out"; check "--help prints the usage" 0 $?
check "--version" "fernstow" "$("$fernstow" --version | cut -d' ' -f1)"
# help, and --help or -h on every command, print the usage and do nothing else.
"$fernstow" help >"$work/out" 2>"$work/err"; check "help exits 0" 0 $?
check "help prints the usage" "$("$fernstow" --help)" "$(cat "$work/out")"
for command in menu settings list here backup preview; do
  for option in --help -h; do
    "$fernstow" $command $option >"$work/out" 2>"$work/err"; check "$command $option exits 0" 0 $?
    grep -q '^usage: fernstow' "$work/out"; check "$command $option prints the usage" 0 $?
    check "$command $option says nothing else" "" "$(cat "$work/err")"
  done
done
"$fernstow" list some.zip --help >"$work/out" 2>&1; check "list ARCHIVE --help exits 0" 0 $?
grep -q '^usage: fernstow' "$work/out"; check "list ARCHIVE --help prints the usage" 0 $?
[ ! -e "$XDG_CONFIG_HOME/fernstow/Fernstow.ini" ]; check "settings --help writes no settings" 0 $?
"$fernstow" >/dev/null 2>"$work/err"; check "no command exits 2" 2 $?
grep -q '^usage: fernstow' "$work/err"; check "bad usage prints the usage on stderr" 0 $?
"$fernstow" frobnicate 2>/dev/null; check "unknown command exits 2" 2 $?
"$fernstow" menu 2>/dev/null; check "menu without folders exits 2" 2 $?

check "settings lists 30 keys" 30 "$("$fernstow" settings | wc -l)"
check "settings start from the defaults" "CBuilder=1" "$("$fernstow" settings | head -1)"
[ ! -e "$XDG_CONFIG_HOME/fernstow/Fernstow.ini" ]; check "showing settings creates no file" 0 $?

"$fernstow" settings ext='bak  log' VC=false BackupDir="$work/backups"; check "settings change exits 0" 0 $?
check "the file holds all 30 keys under [cfg]" 31 "$(wc -l <"$XDG_CONFIG_HOME/fernstow/Fernstow.ini")"
check "a flag changed" "VC=0" "$("$fernstow" settings | grep '^VC=')"
check "a text changed" "Ext=bak  log" "$("$fernstow" settings | grep '^Ext=')"
check "archives are read back by default" "Verify=1" "$("$fernstow" settings | grep '^Verify=')"
"$fernstow" settings verify=0; check "reading back turned off" "Verify=0" "$("$fernstow" settings | grep '^Verify=')"
"$fernstow" settings Verify=1

before=$(cat "$XDG_CONFIG_HOME/fernstow/Fernstow.ini")
"$fernstow" settings Ext=zip Bogus=1 2>"$work/err"; check "unknown key exits 2" 2 $?
grep -q 'Bogus' "$work/err"; check "the error names the unknown key" 0 $?
"$fernstow" settings Ext=zip VC=maybe 2>"$work/err"; check "bad flag value exits 2" 2 $?
grep -q 'VC' "$work/err"; check "the error names the flag" 0 $?
check "a refused change writes nothing" "$before" "$(cat "$XDG_CONFIG_HOME/fernstow/Fernstow.ini")"
env -u HOME -u XDG_CONFIG_HOME "$fernstow" settings Ext=zip 2>"$work/err"; check "no place for the file exits 1" 1 $?
grep -qx 'fernstow: the settings file cannot be made' "$work/err"; check "the notice says there is no place, in English" 0 $?

# A settings file that is no text: the notice, line by line, and the defaults.
cp "$XDG_CONFIG_HOME/fernstow/Fernstow.ini" "$work/kept.ini"
printf '[cfg]\nVC=0\0binary' >"$XDG_CONFIG_HOME/fernstow/Fernstow.ini"
check "an unreadable settings file leaves the defaults" "VC=1" "$("$fernstow" settings 2>"$work/err" | grep '^VC=')"
check "the notice comes line by line, in English" "fernstow: the settings cannot be read" "$(head -1 "$work/err")"
grep -q 'holds bytes that are no text' "$work/err"; check "the notice says why" 0 $?
unreadable=$(cat "$XDG_CONFIG_HOME/fernstow/Fernstow.ini")
"$fernstow" settings Ext=bak 2>/dev/null; check "a change over an unreadable file exits 1" 1 $?
check "the unreadable file is not replaced" "$unreadable" "$(cat "$XDG_CONFIG_HOME/fernstow/Fernstow.ini")"
cp "$work/kept.ini" "$XDG_CONFIG_HOME/fernstow/Fernstow.ini"

mkdir -p "$work/proj/Alpha" "$work/proj/Beta"
cd "$work/proj"
printf -v expected '0\t프로젝트 백업 설정\n1\t현 폴더에 Alpha_%s.zip 백업하기 \t%s\n2\t백업폴더에 Alpha_%s.zip 백업하기 \t%s' \
  "$today" "$work/proj/Alpha_$today.zip" "$today" "$work/backups/Alpha_$today.zip"
check "menu for one relative folder" "$expected" "$("$fernstow" menu Alpha/)"
touch "Alpha_$today.zip"
check "menu numbers a taken name" "1	현 폴더에 Alpha_$today-1.zip 백업하기 	$work/proj/Alpha_$today-1.zip" \
  "$("$fernstow" menu ./Alpha | sed -n 2p)"
check "menu for two folders" "proj_$today.zip" "$("$fernstow" menu Alpha Beta | sed -n 2p | cut -f3 | xargs basename)"
check "menu for the root" "0	프로젝트 백업 설정" "$("$fernstow" menu /)"

# The summary counts links apart from files, and the bytes read are the files' own, not the
# links' targets.
mkdir Links
printf 'hello\n' >Links/hello.txt
ln -s "$work" Links/to-folder
ln -s "a target named at length, which is no file's content" Links/dangling
"$fernstow" here Links >/dev/null 2>"$work/err"; check "links: here exits 0" 0 $?
check "links: the summary" "1 file, 2 links, 1 folder, 6 bytes read" "$(grep -o '^.* bytes read' "$work/err")"

finish cli
