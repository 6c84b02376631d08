#include "ArchiveNaming.h"

#include <algorithm>
#include <cstdio>

#include "text/PathText.h"
#include "text/WholeNumber.h"
#include "platform/SystemError.h"

namespace fernstow {
namespace {

// The name of the folder that holds several selected items: the drive letter for a drive root.
std::string HolderName(const std::string& firstPath) {
  const std::string holder = WithoutTrailingSeparator(FolderPart(firstPath));
  if (!holder.empty() && holder.back() == ':') return holder.substr(0, 1);
  return FileNamePart(holder);
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && LowerAscii(text.substr(0, start.size())) == LowerAscii(start);
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && LowerAscii(text.substr(text.size() - end.size())) == LowerAscii(end);
}

}  // namespace

std::string TodayText(const platform::DateTime& now) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", now.year % 10000, now.month % 100, now.day % 100);
  return text;
}

std::string ArchiveBase(const std::vector<std::string>& folders) {
  if (folders.empty()) return std::string();
  return folders.size() == 1 ? FileNamePart(folders[0]) : HolderName(folders[0]);
}

std::string ArchiveName(const std::vector<std::string>& folders, const std::string& today) {
  if (folders.empty()) return "None";
  return ArchiveBase(folders) + "_" + today + ".zip";
}

std::string FreeZipName(const std::string& path) {
  const std::string ext = Extension(path);
  const std::string stem = path.substr(0, path.size() - ext.size());
  const std::string prefix = FileNamePart(stem) + "-";
  int count = 0;
  std::int64_t highest = -1;
  // Every file named stem-*.zip, letter case aside, counts as taken; the numbered ones raise the number.
  const auto visit = [&](const platform::DirEntry& entry) {
    if (entry.kind == platform::EntryKind::Folder || entry.name.size() < prefix.size() + ext.size()) return;
    if (!StartsWithNoCase(entry.name, prefix) || !EndsWithNoCase(entry.name, ext)) return;
    ++count;
    const std::string number = entry.name.substr(prefix.size(), entry.name.size() - prefix.size() - ext.size());
    if (const auto n = ReadWholeNumber(number); n && *n >= 0) highest = std::max<std::int64_t>(highest, *n);
  };
  try {
    platform::ForEachEntry(FolderPart(stem), visit);
  } catch (const platform::SystemError&) {
    // A folder that cannot be listed numbers from 1; the test below still finds a free name.
  }
  // Anything else of the name (a folder, a number past the largest readable one) is passed over.
  std::int64_t number = count == 0 ? 1 : highest + 1;
  while (platform::LookUp(stem + "-" + std::to_string(number) + ext)) ++number;
  return stem + "-" + std::to_string(number) + ext;
}

bool IsTemporaryArchiveName(const std::string& name) {
  constexpr std::size_t kPrefix = sizeof kTemporaryPrefix - 1, kDigits = 8, kSuffix = kTemporarySuffixLength;
  if (name.size() != kPrefix + kDigits + kSuffix || !name.starts_with(kTemporaryPrefix) ||
      !name.ends_with(kTemporarySuffix))
    return false;
  return std::all_of(name.begin() + kPrefix, name.end() - kSuffix, [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
}

std::string DatedName(const std::string& path) {
  const std::string ext = Extension(path);
  std::string dated = path.substr(0, path.size() - ext.size());
  const std::size_t dash = dated.rfind('-');
  if (dash != std::string::npos && dash + 1 < dated.size() && dash >= FolderPart(path).size() &&
      std::all_of(dated.begin() + dash + 1, dated.end(), [](char c) { return c >= '0' && c <= '9'; }))
    dated.resize(dash);
  return dated + ext;
}

bool NameFitsNumbered(const std::string& path) {
  const std::string dated = DatedName(path), ext = Extension(dated);
  const std::string name = FileNamePart(dated);
  return platform::NameFits(FolderPart(path), name.substr(0, name.size() - ext.size()) + "-N" + ext);
}

}  // namespace fernstow
