#!/usr/bin/env bash
# Encrypted backups, judged by other programs: 7-Zip and bsdtar restore every file byte for byte
# with the password and refuse a wrong one; 7-Zip's check finds one flipped byte of ciphertext;
# every entry has a salt of its own and says AE-2 with 256-bit keys in both its headers. With
# "many", the same for a tree of 70,000 files.
set -u
tool=$1
mode=${2:-}
. "$(dirname "$0")/../support/checks.sh"

password='correct horse, 배터리 staple'
printf '%s\n' "$password" >"$work/password"
tree=$work/src/Project

make_tree() {
  mkdir -p "$tree/src/한글 폴더" "$tree/empty folder" "$tree/docs"
  if [ "$mode" = many ]; then
    python3 - "$tree/src" <<'PY'
import os, sys
root = sys.argv[1]
for i in range(70000):
    folder = os.path.join(root, "d%03d" % (i // 500))
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "f%05d.txt" % i), "w") as f:
        f.write("line %d of a small file\n" % i * (i % 7 + 1))
PY
    return
  fi
  printf 'int main() { return 0; }\n' >"$tree/src/main.c"
  printf '짧은 글\n' >"$tree/src/한글 폴더/메모.txt"
  : >"$tree/docs/empty.txt"
  head -c 17 /dev/urandom >"$tree/docs/tiny.bin"
  # Past the size taken ahead, deflated as one stream; and past the size deflated in parallel.
  python3 -c "import sys; sys.stdout.write(''.join('row %d of a text file\n' % i for i in range(120000)))" \
    >"$tree/docs/two-mib.txt"
  { python3 -c "import sys; sys.stdout.write(''.join('line %d, a longer text\n' % i for i in range(400000)))"
    head -c 3000000 /dev/urandom; } >"$tree/docs/big.bin"
  ln -s "한글 폴더" "$tree/src/link-here"  # a link to a folder is stored as a link
}

# Every file's entry says AE-2, 256-bit keys, in both headers, CRC 0, bit 0; those of folders and
# links do not; no two salts are the same. Prints "ok" or what is wrong.
check_headers() {
  python3 - "$1" <<'PY'
import struct, sys, zipfile
path = sys.argv[1]
data = open(path, "rb").read()
def aes_field(extra):
    at = 0
    while at + 4 <= len(extra):
        fid, size = struct.unpack_from("<HH", extra, at)
        if fid == 0x9901:
            return extra[at + 4:at + 4 + size]
        at += 4 + size
    return None
problems, salts = [], set()
with zipfile.ZipFile(path) as z:
    for info in z.infolist():
        sig, need, flags, method, _, _, crc, csize, usize, nlen, elen = struct.unpack_from("<IHHHHHIIIHH", data, info.header_offset)
        local_extra = data[info.header_offset + 30 + nlen:info.header_offset + 30 + nlen + elen]
        if info.filename.endswith("/") or info.external_attr >> 16 & 0o170000 == 0o120000:
            if info.compress_type == 99 or info.flag_bits & 1 or aes_field(info.extra) is not None:
                problems.append("folder or link encrypted: " + info.filename)
            continue
        field, local_field = aes_field(info.extra), aes_field(local_extra)
        real = struct.unpack("<H", field[5:7])[0] if field and len(field) == 7 else None
        if (info.compress_type != 99 or method != 99 or not info.flag_bits & 1 or not flags & 1 or
                field is None or field != local_field or field[:5] != b"\x02\x00AE\x03" or real not in (0, 8) or
                info.CRC != 0 or crc != 0 or info.extract_version < 51 or need != info.extract_version or
                info.compress_size < 28):
            problems.append("not AE-2: %s %r" % (info.filename, field))
            continue
        start = info.header_offset + 30 + nlen + elen
        salts.add(data[start:start + 16])
        if real == 0 and info.compress_size != info.file_size + 28:
            problems.append("stored size: " + info.filename)
    files = [i for i in z.infolist() if not i.filename.endswith("/") and i.external_attr >> 16 & 0o170000 != 0o120000]
    if len(salts) != len(files):
        problems.append("%d salts for %d entries" % (len(salts), len(files)))
print("\n".join(problems) or "ok")
PY
}

# The data of entry NAME: where its ciphertext begins and its size, in bytes.
ciphertext_of() {
  python3 - "$1" "$2" <<'PY'
import struct, sys, zipfile
path, name = sys.argv[1:3]
data = open(path, "rb").read()
info = zipfile.ZipFile(path).getinfo(name)
nlen, elen = struct.unpack_from("<HH", data, info.header_offset + 26)
print(info.header_offset + 30 + nlen + elen + 18, info.compress_size - 28)
PY
}

same_tree() {  # same_tree RESTORED: the restored tree holds every file and link as the source
  diff -r --no-dereference "$tree" "$1/Project" >/dev/null 2>&1 && echo same || echo different
}

make_tree
for threads in 2 0; do
  zip=$work/out-$threads.zip
  "$tool" "$zip" "$tree" --password-file="$work/password" --threads=$threads --verify
  check "backup with $threads threads ahead" 0 $?
  check "headers ($threads)" ok "$(check_headers "$zip")"
  check "7z test ($threads)" 0 "$(7z t -p"$password" "$zip" >/dev/null 2>&1; echo $?)"
  rm -rf "$work/7z" "$work/bsdtar"
  7z x -p"$password" -o"$work/7z" "$zip" >/dev/null 2>&1
  check "7z restores ($threads)" same "$(same_tree "$work/7z")"
  mkdir -p "$work/bsdtar"
  bsdtar --passphrase "$password" -xf "$zip" -C "$work/bsdtar" 2>/dev/null
  check "bsdtar exit ($threads)" 0 $?
  check "bsdtar restores ($threads)" same "$(same_tree "$work/bsdtar")"
  [ "$mode" = many ] && break
done

zip=$work/out-2.zip
check "7z refuses a wrong password" 2 "$(7z t -p"wrong $password" "$zip" >/dev/null 2>&1; echo $?)"
rm -rf "$work/wrong" && mkdir -p "$work/wrong"
check "bsdtar refuses a wrong password" 1 \
  "$(bsdtar --passphrase "wrong $password" -xf "$zip" -C "$work/wrong" >/dev/null 2>&1; echo $?)"

if [ "$mode" != many ]; then
  # One byte in the middle of the big file's ciphertext.
  read -r start size <<<"$(ciphertext_of "$zip" Project/docs/big.bin)"
  python3 - "$zip" $((start + size / 2)) <<'PY'
import sys
path, at = sys.argv[1], int(sys.argv[2])
with open(path, "r+b") as f:
    f.seek(at)
    byte = f.read(1)
    f.seek(at)
    f.write(bytes([byte[0] ^ 0x40]))
PY
  report=$(7z t -p"$password" "$zip" 2>&1)
  check "7z finds the flipped byte" 2 $?
  check "7z names the damaged entry" yes "$(grep -q 'big.bin' <<<"$report" && echo yes || echo no)"
fi
finish encrypted_backup_tests
