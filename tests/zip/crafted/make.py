#!/usr/bin/env python3
"""Writes the small crafted archives that the reading tests open. Run from this folder; the
archives are kept in the repository, so the tests need nothing but them."""
import io
import struct
import zipfile

DATE = (2020, 5, 6, 7, 8, 10)


class Unseekable(io.RawIOBase):
    """A stream zipfile cannot seek in, so that it writes data descriptors behind the data."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def entries(z, items):
    for name, data, method in items:
        info = zipfile.ZipInfo(name, DATE)
        info.compress_type = method
        z.writestr(info, data)


# Local extra fields longer than the central ones, as Info-ZIP writes its time stamps: a local
# record sized by the central record would come out short.
plain = io.BytesIO()
with zipfile.ZipFile(plain, "w") as z:
    entries(z, [("a.txt", b"first " * 50, zipfile.ZIP_DEFLATED), ("b.txt", b"second", zipfile.ZIP_STORED),
                ("c.txt", b"third " * 20, zipfile.ZIP_DEFLATED)])
data = bytearray(plain.getvalue())
extra = struct.pack("<HHB2I", 0x5455, 9, 3, 1588748890, 1588748890)  # "UT": modification and access time
name_len = struct.unpack_from("<H", data, 26)[0]
struct.pack_into("<H", data, 28, len(extra))
data[30 + name_len:30 + name_len] = extra
# Every later offset moves by the inserted bytes; only the central records name offsets.
end = data.rfind(b"PK\x05\x06")
count, size, offset = struct.unpack_from("<HII", data, end + 10)
offset += len(extra)
struct.pack_into("<I", data, end + 16, offset)
at = offset
for _ in range(count):
    local = struct.unpack_from("<I", data, at + 42)[0]
    if local > 0:
        struct.pack_into("<I", data, at + 42, local + len(extra))
    n, e, c = struct.unpack_from("<HHH", data, at + 28)
    at += 46 + n + e + c
open("local_extra_longer.zip", "wb").write(data)

# Data descriptors behind every entry, and no end record: only a scan of the local headers finds
# the entries, and their sizes only in the descriptors.
stream = Unseekable()
with zipfile.ZipFile(stream, "w") as z:
    entries(z, [("d/one.txt", b"one " * 100, zipfile.ZIP_DEFLATED), ("d/two.bin", bytes(range(256)), zipfile.ZIP_STORED),
                ("d/three.txt", b"three", zipfile.ZIP_DEFLATED)])
data = bytes(stream.data)
open("descriptors_no_end.zip", "wb").write(data[:data.rfind(b"PK\x05\x06")])

# A second entry whose descriptor lacks its signature and is followed by bytes that are no record:
# its end cannot be told, so nothing may be written after the first entry.
lost = bytearray(data[:data.find(b"PK\x01\x02")])
second_end = lost.find(b"PK\x07\x08", lost.find(b"PK\x07\x08") + 4)
del lost[second_end:second_end + 4]
open("descriptor_lost.zip", "wb").write(bytes(lost[:second_end + 12]) + b"\x00garbage, no record")

# Entries in the ZIP64 form behind an unseekable writer: a ZIP64 field in each local header and
# 64-bit sizes in each data descriptor, while the central records need no ZIP64 field. The empty
# entry's descriptor would also read as a 32-bit one, 8 bytes short.
stream = Unseekable()
with zipfile.ZipFile(stream, "w") as z:
    for name, data in [("e/one.txt", b"one " * 100), ("e/empty.txt", b""), ("e/three.txt", b"three " * 30)]:
        info = zipfile.ZipInfo(name, DATE)
        info.compress_type = zipfile.ZIP_DEFLATED
        with z.open(info, "w", force_zip64=True) as f:
            f.write(data)
open("descriptors_zip64.zip", "wb").write(bytes(stream.data))

# The central directory in the reverse of the file's order, as some writers leave it: the last
# local record is named first.
plain = io.BytesIO()
with zipfile.ZipFile(plain, "w") as z:
    entries(z, [(f"r{i}.txt", (f"record {i} " * 30).encode(), zipfile.ZIP_DEFLATED) for i in range(4)])
data = bytearray(plain.getvalue())
end = data.rfind(b"PK\x05\x06")
count, size, offset = struct.unpack_from("<HII", data, end + 10)
records, at = [], offset
for _ in range(count):
    n, e, c = struct.unpack_from("<HHH", data, at + 28)
    records.append(bytes(data[at:at + 46 + n + e + c]))
    at += 46 + n + e + c
data[offset:offset + size] = b"".join(reversed(records))
open("directory_reversed.zip", "wb").write(data)

# A 2 KiB comment in an archive of less than 64 KiB: the end record lies far from the file's end.
plain = io.BytesIO()
with zipfile.ZipFile(plain, "w") as z:
    entries(z, [("long/one.txt", b"one " * 40, zipfile.ZIP_DEFLATED), ("long/two.txt", b"two", zipfile.ZIP_STORED)])
    z.comment = b"".join(b"line %04d of a long comment\r\n" % i for i in range(80))[:2048]
open("comment_long.zip", "wb").write(plain.getvalue())

# Signatures of end records inside the comment: the last a bare signature followed by text, the
# one before it a whole end record whose comment reaches exactly to the file's end but whose
# directory would lie where the first local header is.
plain = io.BytesIO()
with zipfile.ZipFile(plain, "w") as z:
    entries(z, [("fake/one.txt", b"one " * 40, zipfile.ZIP_DEFLATED), ("fake/two.txt", b"two", zipfile.ZIP_STORED)])
tail = b" then PK\x05\x06, a bare signature"
fake = struct.pack("<I4H2IH", 0x06054B50, 0, 0, 1, 1, 46, 0, len(tail))
data = bytearray(plain.getvalue())
comment = b"a comment holding " + fake + tail
struct.pack_into("<H", data, len(data) - 2, len(comment))
open("comment_fake_end.zip", "wb").write(bytes(data) + comment)


def damaged(name, signature, at, form, value):
    """A two-entry archive in which the field at `at` of the last record that starts with
    `signature` holds `value`."""
    plain = io.BytesIO()
    with zipfile.ZipFile(plain, "w") as z:
        entries(z, [("d/a.txt", b"alpha " * 20, zipfile.ZIP_DEFLATED), ("d/b.txt", b"beta", zipfile.ZIP_STORED)])
    data = bytearray(plain.getvalue())
    struct.pack_into(form, data, data.rfind(signature) + at, value)
    open(name, "wb").write(data)


# The last central record's name length, or extra field length, running past the end of the file;
# a directory size of 0xFFFFFFF0, far past it.
damaged("central_name_past_end.zip", b"PK\x01\x02", 28, "<H", 0xFFFF)
damaged("central_extra_past_end.zip", b"PK\x01\x02", 30, "<H", 0xFFFF)
damaged("directory_size_huge.zip", b"PK\x05\x06", 12, "<I", 0xFFFFFFF0)
