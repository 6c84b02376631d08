#include "ArchiveCheck.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>

#include "zip/Crc32.h"
#include "zip/ZipArc.h"

namespace fernstow::test {

std::string Inflate(const std::string& raw, std::size_t size) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -15), Z_OK);
  std::string out(size + 1, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  z.avail_in = static_cast<uInt>(raw.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(z.avail_in, 0u);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

std::map<std::string, std::string> EntryData(const std::string& archiveBytes) {
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TMemoryStream>(archiveBytes));
  EXPECT_TRUE(arc.IsZipFile());
  EXPECT_FALSE(arc.HasBadEntries());
  std::map<std::string, std::string> data;
  for (int i = 0; i < arc.Entries().Count(); ++i) {
    const TZipArcEntriesEntry e = arc.Entries()[i];
    const TCentralDirectoryFile& c = e.CentralRecord;
    const std::size_t start = c.LocalHeaderOffset + kLocalFixedSize + e.LocalRecord.NameLength + e.LocalRecord.ExtraLength;
    const std::string raw = archiveBytes.substr(start, c.CompressedSize);
    const std::string content = c.Method == 8 ? Inflate(raw, c.UncompressedSize) : raw;
    EXPECT_EQ(content.size(), c.UncompressedSize) << e.Name();
    EXPECT_EQ(content.empty() ? 0 : Crc32(0, content.data(), content.size()), c.Crc32) << e.Name();
    data[e.Name()] = content;
  }
  return data;
}

}  // namespace fernstow::test
