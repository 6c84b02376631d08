#!/usr/bin/env bash
# fernstow here and fernstow backup on real trees, each archive judged by unzip, Python's zipfile,
# 7-Zip and bsdtar. With a runner (Wine), the Windows build backs up Korean names, which must then
# be stored in code page 949 with bit 11 clear.
set -u
fernstow=$1
runner=${2:-}
. "$(dirname "$0")/../support/checks.sh"
. "$(dirname "$0")/../support/runner.sh"
encoding=utf-8
[ -n "$runner" ] && encoding=cp949

# judge ARCHIVE: every reader accepts it; prints its entry names, sorted, as Python reads them.
judge() {
  unzip -tqq "$1" >/dev/null 2>&1 || { echo "unzip -t rejects $1"; failures=$((failures + 1)); }
  7z t "$1" >/dev/null 2>&1 || { echo "7z t rejects $1"; failures=$((failures + 1)); }
  bsdtar -tf "$1" >/dev/null 2>&1 || { echo "bsdtar -tf rejects $1"; failures=$((failures + 1)); }
  python3 - "$1" "$encoding" <<'PY' || failures=$((failures + 1))
import sys, zipfile
path, encoding = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(path, metadata_encoding=None if encoding == "utf-8" else encoding) as z:
    bad = z.testzip()
    if bad:
        sys.exit(f"zipfile: bad CRC in {bad}")
    for info in z.infolist():
        if encoding != "utf-8" and info.flag_bits & 0x800:
            sys.exit(f"zipfile: {info.filename} is flagged UTF-8")
    print("\n".join(sorted(i.filename for i in z.infolist())))
PY
}

tree=$work/tree
mkdir -p "$tree/Alpha/src" "$tree/Alpha/한글 폴더" "$tree/Empty"
printf 'int main() {}\n' >"$tree/Alpha/src/main.cpp"
: >"$tree/Alpha/empty.txt"
printf 'secret\n' >"$tree/Alpha/.hidden"
printf '안녕\n' >"$tree/Alpha/한글 폴더/이름.txt"
head -c 300000 /dev/urandom >"$tree/Alpha/noise.bin"
cd "$tree"

# Under Wine the settings live in the Wine prefix, which the test leaves alone.
if [ -z "$runner" ]; then
  mkdir -p "$tree/Alpha/src/Debug"
  printf 'built\n' >"$tree/Alpha/src/Debug/out.txt"
  run settings Dir=Debug >/dev/null
fi
run here "$(arg "$tree/Alpha")" >"$work/out" 2>"$work/err"; check "here exits 0" 0 $?
zip=$(unarg "$(tail -1 "$work/out")")
check "the archive is named for the folder and the day" "$tree/Alpha_$today.zip" "$zip"
check "the log lists each stored file" 5 "$(($(wc -l <"$work/out") - 1))"
expected="Alpha/
Alpha/.hidden
Alpha/empty.txt
Alpha/noise.bin
Alpha/src/
Alpha/src/main.cpp
Alpha/한글 폴더/
Alpha/한글 폴더/이름.txt"
check "the entries of the archive" "$expected" "$(judge "$zip")"

run here --quiet "$(arg "$tree/Alpha")" >"$work/out" 2>"$work/err"; check "a second backup exits 0" 0 $?
check "--quiet prints the path only" 1 "$(wc -l <"$work/out")"
check "--quiet prints nothing on stderr" "" "$(cat "$work/err")"
check "the same day's second archive is numbered" "Alpha_$today-1.zip" "$(basename "$(unarg "$(cat "$work/out")")")"

run here --quiet "$(arg "$tree/Empty")" >"$work/out"; check "an empty folder is backed up" 0 $?
check "an empty folder gives its own folder entry" "Empty/" "$(judge "$(unarg "$(cat "$work/out")")")"

# A link to a folder is never followed: Windows archives hold no links, so it is skipped and said
# to be. (Wine shows a Unix link as a reparse point; Windows gives a junction or a symbolic link.)
if [ -n "$runner" ]; then
  mkdir -p "$tree/Linked"
  printf 'kept\n' >"$tree/Linked/kept.txt"
  ln -s ../Alpha "$tree/Linked/loop"
  run here "$(arg "$tree/Linked")" >"$work/out" 2>"$work/err"; check "a folder link: status 4" 4 $?
  grep -q 'skipped, a link to a folder: .*Linked.loop' "$work/err"; check "a folder link: reported" 0 $?
  check "a folder link: not entered" "Linked/
Linked/kept.txt" "$(judge "$(unarg "$(tail -1 "$work/out")")")"

  # A Unix socket, which Wine cannot open as a file, is skipped like any file that cannot be read.
  mkdir -p "$tree/Sock"
  python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$tree/Sock/a.sock"
  printf 'kept\n' >"$tree/Sock/z.txt"
  run here "$(arg "$tree/Sock")" >"$work/out" 2>"$work/err"; check "a socket: status 4" 4 $?
  grep -q 'skipped, a file that cannot be read: .*a.sock' "$work/err"; check "a socket: reported" 0 $?
  check "a socket: the rest is stored" "Sock/
Sock/z.txt" "$(judge "$(unarg "$(tail -1 "$work/out")")")"
fi

# Past 65,535 entries the archive takes the ZIP64 end records: every reader accepts the backup of
# 70,000 small files in 70 folders, and Python finds each file's bytes in it.
many=$tree/Many
python3 - "$many" <<'PY'
import os, sys
for i in range(70000):
    folder = os.path.join(sys.argv[1], str(i // 1000))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, f"{i}.txt"), "w") as f:
        f.write(f"{i}\n")
PY
run here --quiet "$(arg "$many")" >"$work/out" 2>"$work/err"; check "70,000 files: here exits 0" 0 $?
zip=$(unarg "$(cat "$work/out")")
check "70,000 files: 70,071 entries" 70071 "$(judge "$zip" | wc -l)"
python3 - "$zip" "$tree" <<'PY'; check "70,000 files: each file's bytes" 0 $?
import os, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        if not info.is_dir() and z.read(info) != open(os.path.join(sys.argv[2], info.filename), "rb").read():
            sys.exit(f"{info.filename} differs")
PY

if [ -z "$runner" ]; then
  run backup Alpha >/dev/null 2>"$work/err"; check "backup without a backup folder exits 2" 2 $?
  grep -q 'backup folder' "$work/err"; check "the error says the backup folder is missing" 0 $?
  run settings BackupDir="$work/backups/deep" >/dev/null
  run backup --quiet Alpha Empty >"$work/out"; check "backup exits 0" 0 $?
  check "backup writes into the backup folder, made with its parents" \
    "$work/backups/deep/tree_$today.zip" "$(cat "$work/out")"
  check "an empty folder adds its own entry" "Alpha/
Empty/" "$(judge "$(cat "$work/out")" | grep -v '^Alpha/.')"
  # On a terminal stderr shows the progress line, redrawn in place, then the summary.
  script -qec "$fernstow here Alpha" /dev/null >"$work/tty" </dev/null
  grep -q $'\r'".* done, .* to do  Alpha/noise.bin [0-9]*%  in .*, out .*" "$work/tty"; check "a progress line on a terminal" 0 $?
  grep -q '^5 files, 3 folders, .* read, .* written (.*%), .* s' "$work/tty"; check "a summary at the end" 0 $?
  run here missing 2>/dev/null; check "a folder that is not there exits 2" 2 $?

  # A file that cannot be read is skipped and named; the rest is stored. Nothing keeps the
  # superuser from an ordinary file: a write-only kernel setting stands in.
  mkdir "$tree/Later"
  printf 'later\n' >"$tree/Later/after.txt"
  if [ "$(id -u)" = 0 ]; then ln -s /proc/sys/vm/drop_caches "$tree/Later/zz.unreadable"; else install -m 000 /dev/null "$tree/Later/zz.unreadable"; fi
  run here Alpha Later >"$work/out" 2>"$work/err"; check "an unreadable file: status 4" 4 $?
  grep -q 'skipped, a file that cannot be read: .*zz.unreadable' "$work/err"; check "an unreadable file: named on stderr" 0 $?
  judge "$(tail -1 "$work/out")" | grep -q '^Later/after.txt$'; check "an unreadable file: the rest is stored" 0 $?
fi

finish backup
