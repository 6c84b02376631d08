#include <cstdio>
#include <memory>

#include "Commands.h"
#include "zip/ZipArc.h"

namespace fernstow::cli {

// One line per entry: name, method, sizes, CRC-32, date and time, external attributes.
int ListCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return BadUsage("list needs one archive");
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TFileStream>(args[0], platform::OpenMode::Read));
  if (!arc.IsZipFile()) {
    std::fprintf(stderr, "fernstow: %s: not a ZIP archive\n", args[0].c_str());
    return kNotAnArchive;
  }
  const TZipArcEntries& entries = arc.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    const TZipArcEntriesEntry& e = entries[i];
    const TCentralDirectoryFile& r = e.CentralRecord;
    const platform::DateTime& d = e.Date;
    std::printf("%s\t%u\t%u\t%u\t%08X\t%04d-%02d-%02d %02d:%02d:%02d\t%X\n", e.Name().c_str(), r.Method,
                r.CompressedSize, r.UncompressedSize, r.Crc32, d.year, d.month, d.day, d.hour, d.minute, d.second,
                r.ExternalAttributes);
  }
  std::printf("entries: %d\n", entries.Count());
  if (arc.HasBadEntries()) std::printf("bad entries\n");
  return kSuccess;
}

}  // namespace fernstow::cli
