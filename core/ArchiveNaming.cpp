#include "ArchiveNaming.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>

#include "text/PathText.h"
#include "text/WholeNumber.h"
#include "platform/PathStyle.h"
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

bool SameName(const std::string& a, const std::string& b) {
  return platform::kNamesIgnoreCase ? LowerAscii(a) == LowerAscii(b) : a == b;
}

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsCalendarDate(int year, int month, int day) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Where an archive stands among its project's: its date as YYYYMMDD, then its number (0 unnumbered).
struct ArchiveRank {
  std::int64_t date = 0, number = 0;
  auto operator<=>(const ArchiveRank&) const = default;
};

// The rank of `name` when it is one of `project`'s archive names; nullopt otherwise.
std::optional<ArchiveRank> RankOf(const std::string& name, const std::string& project) {
  constexpr std::size_t kDate = 8;
  constexpr std::string_view kZip = ".zip";
  if (name.size() < project.size() + 1 + kDate + kZip.size() || !SameName(name.substr(0, project.size()), project) ||
      name[project.size()] != '_' || !SameName(name.substr(name.size() - kZip.size()), std::string(kZip)))
    return std::nullopt;
  const std::string_view rest =
      std::string_view(name).substr(project.size() + 1, name.size() - project.size() - 1 - kZip.size());
  const std::string_view date = rest.substr(0, kDate), number = rest.substr(kDate);
  if (!AllDigits(date)) return std::nullopt;
  const int year = std::stoi(std::string(date.substr(0, 4))), month = std::stoi(std::string(date.substr(4, 2))),
            day = std::stoi(std::string(date.substr(6, 2)));
  if (!IsCalendarDate(year, month, day)) return std::nullopt;
  ArchiveRank rank{std::stoll(std::string(date)), 0};
  if (number.empty()) return rank;
  // "-N" as the numbering writes it: from 1, no leading zero, and short enough to be a number.
  constexpr std::size_t kLongestNumber = 18;
  if (number[0] != '-' || !AllDigits(number.substr(1)) || number[1] == '0' || number.size() - 1 > kLongestNumber)
    return std::nullopt;
  rank.number = std::stoll(std::string(number.substr(1)));
  return rank;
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

std::string NewArchiveName(const std::string& path) {
  const std::string next = FreeZipName(path);
  if (platform::LookUp(path)) return next;
  const std::size_t stem = path.size() - Extension(path).size();
  const auto number = ReadWholeNumber(next.substr(stem + 1, next.size() - path.size() - 1));
  return number && *number > 1 ? next : path;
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

std::vector<std::string> ProjectArchives(const std::vector<platform::DirEntry>& entries, const std::string& project) {
  std::vector<std::pair<ArchiveRank, std::string>> found;
  for (const platform::DirEntry& entry : entries) {
    if (entry.kind != platform::EntryKind::File) continue;
    if (const auto rank = RankOf(entry.name, project)) found.emplace_back(*rank, entry.name);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [rank, name] : found) names.push_back(std::move(name));
  return names;
}

std::vector<std::string> ArchivesToLetGo(const std::vector<platform::DirEntry>& entries, const std::string& project,
                                         int keep, const std::string& made) {
  std::vector<std::string> archives = ProjectArchives(entries, project);
  if (keep <= 0 || archives.size() <= static_cast<std::size_t>(keep)) return {};
  archives.resize(archives.size() - static_cast<std::size_t>(keep));
  std::erase_if(archives, [&](const std::string& name) { return SameName(name, made); });
  return archives;
}

std::string ProjectOf(const std::string& archive) {
  const std::string name = FileNamePart(DatedName(archive));
  const std::size_t underscore = name.rfind('_');
  return underscore == std::string::npos ? name : name.substr(0, underscore);
}

}  // namespace fernstow
