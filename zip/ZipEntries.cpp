// The entries view of the component: each way of adding an entry comes down to TZipArc::Add with
// the entry's attributes, time and data.
#include "SourceFile.h"
#include "Zip64.h"
#include "ZipArc.h"
#include "ZipNames.h"
#include "platform/PathStyle.h"

namespace fernstow {
namespace {

// A file's external attributes: its DOS attributes, and on Unix hosts its mode above them.
std::uint32_t FileAttributes(const platform::FileInfo& info) {
  return (platform::kArchivesHoldUnixModes ? info.unixMode << 16 : 0) | (info.attributes & 0xFFFF);
}

// A symbolic link's: the Unix link type with every permission, as links carry none of their own.
constexpr std::uint32_t kLinkAttributes = (0120777u << 16) | platform::attr::kArchive;

}  // namespace

std::optional<TZipArcEntriesEntry> TZipArc::TEntries::AddFile(const std::string& fileName, const std::string& newName) {
  arc_.RequireWritable();  // before the file is looked for: no archive, no lookup
  std::optional<platform::File> file = platform::OpenToRead(fileName);
  if (!file) return std::nullopt;  // vanished since it was listed
  return AddOpenFile(newName, std::move(*file));
}

TZipArcEntriesEntry TZipArc::TEntries::AddOpenFile(const std::string& newName, platform::File file) {
  SourceFile source(std::move(file));
  const platform::FileInfo& info = source.Opened();  // the time and attributes of the very bytes read
  TZipArcEntriesEntry entry =
      arc_.Add(newName, FileAttributes(info), info.lastWrite, EntrySource{.stream = &source.Stream()});
  entry.ChangedWhileRead = source.ChangedWhileRead(Wide(entry.CentralRecord).uncompressed);
  return entry;
}

TZipArcEntriesEntry TZipArc::TEntries::AddPrepared(const std::string& newName, const TPreparedData& data) {
  TZipArcEntriesEntry entry =
      arc_.Add(newName, FileAttributes(data.info), data.info.lastWrite, EntrySource{.prepared = &data});
  entry.ChangedWhileRead = data.changed;
  return entry;
}

TZipArcEntriesEntry TZipArc::TEntries::AddLink(const std::string& name, const platform::LinkInfo& link) {
  return arc_.Add(name, kLinkAttributes, link.lastWrite, EntrySource{.stored = &link.target});
}

TZipArcEntriesEntry TZipArc::TEntries::AddStream(const std::string& name, std::uint32_t attr, TStream& stream,
                                               const platform::DateTime& date) {
  return arc_.Add(name, attr, date, EntrySource{.stream = &stream});
}

void TZipArc::TEntries::AddFolder(const std::string& name) {
  arc_.RequireWritable();
  arc_.AddFolders(name);
}

int TZipArc::TEntries::IndexOf(const std::string& name) const { return arc_.directory_.IndexOf(ToZipName(name)); }

void TZipArc::TEntries::Remove(int index) { arc_.Remove(index); }

int TZipArc::TEntries::Count() const { return arc_.directory_.Count(); }

TZipArcEntriesEntry TZipArc::TEntries::operator[](int index) const { return arc_.directory_[index]; }

}  // namespace fernstow
