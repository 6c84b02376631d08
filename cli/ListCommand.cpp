#include <cstdio>
#include <memory>

#include "Commands.h"
#include "core/Printable.h"
#include "zip/ZipArc.h"

namespace fernstow::cli {
namespace {

int BadEntries(const TZipArc& arc) {
  int bad = 0;
  for (int i = 0; i < arc.Entries().Count(); ++i) bad += arc.Entries()[i].LocalRecord.Signature != kLocalSignature;
  return bad;
}

// Why a listing may not be the whole truth, for stderr.
void WarnIfDamaged(const TZipArc& arc, const std::string& path) {
  if (arc.FoundByScan())
    std::fprintf(stderr, "fernstow: warning: %s has no end of central directory; its entries were found by scanning\n",
                 Printable(path).c_str());
  else if (arc.HasBadEntries())
    std::fprintf(stderr, "fernstow: warning: %s: %d entries have no local header\n", Printable(path).c_str(),
                 BadEntries(arc));
}

}  // namespace

// One line per entry: name, method, sizes, CRC-32, date and time, external attributes.
int ListCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return BadUsage("list needs one archive");
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TFileStream>(args[0], platform::OpenMode::Read));
  if (!arc.IsZipFile()) {
    std::fprintf(stderr, "fernstow: %s: not a ZIP archive\n", Printable(args[0]).c_str());
    return kNotAnArchive;
  }
  const TZipArcEntries& entries = arc.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    const TZipArcEntriesEntry& e = entries[i];
    const TCentralDirectoryFile& r = e.CentralRecord;
    const platform::DateTime& d = e.Date;
    std::printf("%s\t%u\t%u\t%u\t%08X\t%04d-%02d-%02d %02d:%02d:%02d\t%X\n", Printable(e.Name()).c_str(), r.Method,
                r.CompressedSize, r.UncompressedSize, r.Crc32, d.year, d.month, d.day, d.hour, d.minute, d.second,
                r.ExternalAttributes);
  }
  std::printf("entries: %d\n", entries.Count());
  std::fflush(stdout);
  WarnIfDamaged(arc, args[0]);
  return arc.HasBadEntries() ? kDamaged : kSuccess;
}

}  // namespace fernstow::cli
