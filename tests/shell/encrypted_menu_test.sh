#!/usr/bin/env bash
# A backup through the menu host with Encrypt on and a password stored sealed, as the settings
# dialog stores it: 7-Zip and bsdtar on Linux open it with the password and refuse it without.
set -u
menu=$1
fernstow=$2
seal=$3
runner=$4
. "$(dirname "$0")/../support/checks.sh"
win() { winepath -w "$1" 2>/dev/null; }

password='비밀 pass 1'
mkdir -p "$work/Alpha/src"
printf 'int main() {}\n' >"$work/Alpha/src/main.cpp"
head -c 300000 /dev/urandom >"$work/Alpha/noise.bin"
sealed=$("$runner" "$seal" "$password" | tr -d '\r')
check "the password is sealed" 1 "$([ -n "$sealed" ] && echo 1)"
"$runner" "$fernstow" settings Encrypt=1 "ProtectedPassword=$sealed" >/dev/null

"$runner" "$menu" "$(win "$work/Alpha")" --pick 1 >/dev/null 2>&1; check "the menu host exits 0" 0 $?
archive=$work/Alpha_$today.zip
7z t -p"$password" "$archive" >/dev/null 2>&1; check "7z t with the password" 0 $?
7z t -pwrong "$archive" >/dev/null 2>&1; check "7z t with a wrong password fails" 2 $?
mkdir "$work/out"
bsdtar --passphrase "$password" -xf "$archive" -C "$work/out"; check "bsdtar extracts with the password" 0 $?
cmp -s "$work/Alpha/noise.bin" "$work/out/Alpha/noise.bin"; check "the file restored byte for byte" 0 $?
python3 - "$archive" <<'PY'; check "every file's entry is encrypted" 0 $?
import sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as z:
    files = [i for i in z.infolist() if not i.is_dir()]
    sys.exit(0 if files and all(i.flag_bits & 1 and i.compress_type == 99 for i in files) else 1)
PY
"$runner" "$fernstow" settings Encrypt=0 ProtectedPassword= >/dev/null
finish encrypted_menu_tests
