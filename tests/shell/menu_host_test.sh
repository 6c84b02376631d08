#!/usr/bin/env bash
# The menu host opens the registered handler's menu for a folder as Explorer does and picks each
# backup item; the archives it leaves are judged by unzip, 7-Zip, bsdtar and Python's zipfile,
# which must read the Korean names in code page 949.
set -u
menu=$1
fernstow=$2
runner=$3
. "$(dirname "$0")/../support/checks.sh"
win() { winepath -w "$1" 2>/dev/null; }

judge() {  # judge ARCHIVE: every reader accepts it; prints its entry names as Python reads them
  unzip -tqq "$1" >/dev/null 2>&1 || { echo "unzip -t rejects $1"; failures=$((failures + 1)); }
  7z t "$1" >/dev/null 2>&1 || { echo "7z t rejects $1"; failures=$((failures + 1)); }
  bsdtar -tf "$1" >/dev/null 2>&1 || { echo "bsdtar -tf rejects $1"; failures=$((failures + 1)); }
  python3 - "$1" <<'PY' || failures=$((failures + 1))
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], metadata_encoding="cp949") as z:
    if z.testzip():
        sys.exit("zipfile: a bad CRC")
    print("\n".join(i.filename for i in z.infolist()))
PY
}

mkdir -p "$work/Alpha/src" "$work/Alpha/한글 폴더"
printf 'int main() {}\n' >"$work/Alpha/src/main.cpp"
printf '안녕\n' >"$work/Alpha/한글 폴더/이름.txt"
head -c 200000 /dev/urandom >"$work/Alpha/noise.bin"
# A backup folder that is there: one that the job has to make is told in a box, for a person.
mkdir -p "$work/Backups"
"$runner" "$fernstow" settings "BackupDir=$(win "$work/Backups")" >/dev/null

"$runner" "$menu" "$(win "$work/Alpha")" --pick 1 >"$work/out" 2>&1; check "the menu host exits 0" 0 $?
expected="0	프로젝트 백업 설정
1	현 폴더에 Alpha_$today.zip 백업하기 
2	백업폴더에 Alpha_$today.zip 백업하기 "
check "the menu's items" "$expected" "$(tr -d '\r' <"$work/out")"
entries="Alpha/
Alpha/noise.bin
Alpha/src/
Alpha/src/main.cpp
Alpha/한글 폴더/
Alpha/한글 폴더/이름.txt"
check "the archive beside the folder" "$entries" "$(judge "$work/Alpha_$today.zip" | sort)"

"$runner" "$menu" --pick 2 "$(win "$work/Alpha")" >/dev/null 2>&1; check "picking the backup folder exits 0" 0 $?
check "the archive in the backup folder" "$entries" "$(judge "$work/Backups/Alpha_$today.zip" | sort)"
"$runner" "$menu" --pick abc "$(win "$work/Alpha")" >/dev/null 2>&1; check "an item that is no number: usage" 2 $?
"$runner" "$menu" "$(win "$work/Alpha")" --pick >/dev/null 2>&1; check "--pick without an item: usage" 2 $?
"$runner" "$menu" --pick 9 "$(win "$work/Alpha")" >/dev/null 2>"$work/err"; check "an item the menu lacks: status 1" 1 $?
grep -q 'the handler refused item 9 (HRESULT 0x80004005)' "$work/err"; check "the refusal is told" 0 $?
"$runner" "$fernstow" settings "BackupDir=" >/dev/null
finish menu_host_tests
