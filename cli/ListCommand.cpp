#include <cstdio>
#include <memory>

#include "Commands.h"
#include "lang/English.h"
#include "text/Printable.h"
#include "zip/Zip64.h"
#include "zip/ZipArc.h"

namespace fernstow::cli {
namespace {

int BadEntries(const TZipArc& arc) {
  int bad = 0;
  for (int i = 0; i < arc.Entries().Count(); ++i) bad += !arc.Entries()[i].LocalRecord.Present;
  return bad;
}

// Why a listing may not be the whole truth, for stderr.
void WarnIfDamaged(const TZipArc& arc, const std::string& path) {
  if (arc.FoundByScan()) {
    TellLine(en::FoundByScanning(path));
    return;
  }
  if (arc.DirectoryDamaged()) TellLine(en::DirectoryDamaged(path));
  if (const int bad = BadEntries(arc)) TellLine(en::EntriesWithoutHeader(path, bad));
}

}  // namespace

// One line per entry: name, method, sizes, CRC-32, date and time, external attributes.
int ListCommand(const std::vector<std::string>& args) {
  if (args.size() != 1) return BadUsage(en::kListNeedsArchive);
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TFileStream>(args[0], platform::OpenMode::Read));
  if (!arc.IsZipFile()) {
    TellLine(en::NotAnArchive(args[0]));
    return kNotAnArchive;
  }
  const TZipArcEntries& entries = arc.Entries();
  for (int i = 0; i < entries.Count(); ++i) {
    const TZipArcEntriesEntry e = entries[i];
    const TCentralDirectoryFile& r = e.CentralRecord;
    const platform::DateTime& d = e.Date;
    const WideValues sizes = Wide(r);
    std::printf("%s\t%u\t%llu\t%llu\t%08X\t%04d-%02d-%02d %02d:%02d:%02d\t%X\n", Printable(e.Name()).c_str(), r.Method,
                static_cast<unsigned long long>(sizes.compressed), static_cast<unsigned long long>(sizes.uncompressed),
                r.Crc32, d.year, d.month, d.day, d.hour, d.minute, d.second, r.ExternalAttributes);
  }
  std::printf("%s\n", en::EntryCount(entries.Count()).c_str());
  std::fflush(stdout);
  WarnIfDamaged(arc, args[0]);
  return arc.HasBadEntries() ? kDamaged : kSuccess;
}

}  // namespace fernstow::cli
