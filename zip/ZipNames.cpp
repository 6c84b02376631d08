#include "ZipNames.h"

#include <algorithm>

#include "Records.h"
#include "text/PathText.h"
#include "platform/PathStyle.h"
#include "platform/Text.h"

namespace fernstow {
namespace {

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Deletes up to and including the first `what`; returns whether it was there.
bool CutThrough(std::string& name, const std::string& what) {
  const auto at = name.find(what);
  if (at == std::string::npos) return false;
  name.erase(0, at + what.size());
  return true;
}

bool IsUtf8(const std::string& text) {
  try {
    platform::Utf8ToUtf16(text);
    return true;
  } catch (const platform::TextError&) {
    return false;
  }
}

}  // namespace

// On Windows a name may carry a drive or a network share and "\\" separates folders; elsewhere
// "\\" and ":" are ordinary characters of a file name, and only a leading "/" is no part of
// a stored name.
std::string ToZipName(const std::string& name) {
  std::string zip = name;
  if (!platform::kHasDrives) {
    zip.erase(0, std::min(zip.find_first_not_of('/'), zip.size()));
    return zip;
  }
  std::replace(zip.begin(), zip.end(), '\\', '/');
  CutThrough(zip, ":/");
  if (CutThrough(zip, "//")) {
    CutThrough(zip, "/");  // the server
    CutThrough(zip, "/");  // the share
  }
  return zip;
}

std::vector<std::string> FolderEntriesOf(const std::string& zipName) {
  std::vector<std::string> folders;
  for (std::size_t at = zipName.find('/'); at != std::string::npos; at = zipName.find('/', at + 1))
    folders.push_back(zipName.substr(0, at + 1));
  return folders;
}

std::string ToDosName(const std::string& name) {
  std::string dos = ToZipName(name);
  std::replace(dos.begin(), dos.end(), '/', '\\');
  return dos;
}

bool FitsAnsi(const std::string& utf8) {
  return IsAscii(utf8) || (platform::AnsiCodePage() != platform::kUtf8CodePage && platform::ToAnsi(utf8));
}

StoredName StoreName(const std::string& utf8, bool inUtf8) {
  if (IsAscii(utf8)) return {utf8, 0};
  if (!inUtf8 && platform::AnsiCodePage() != platform::kUtf8CodePage)
    if (auto ansi = platform::ToAnsi(utf8)) return {*ansi, 0};
  if (IsUtf8(utf8)) return {utf8, kUtf8NameFlag};
  return {utf8, 0};  // not text at all (a Linux file name may hold any bytes): the bytes as they are
}

std::string ReadName(const std::string& bytes, std::uint16_t flags) {
  return (flags & kUtf8NameFlag) ? bytes : platform::FromAnsi(bytes);
}

std::string NameKey(const std::string& utf8) { return LowerAscii(utf8); }

}  // namespace fernstow
