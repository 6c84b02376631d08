#pragma once
// How names are stored in an archive and compared there.
#include <cstdint>
#include <string>
#include <vector>

namespace fernstow {

// "\" to "/", then a drive part up to ":/" and a network prefix "//server/share/" removed.
std::string ToZipName(const std::string& name);
// ToZipName, then "/" back to "\".
std::string ToDosName(const std::string& name);
// The folder entries an entry named `zipName` stands in, outermost first: each part of the name
// up to a "/", that "/" included. An archive holds each before the entry.
std::vector<std::string> FolderEntriesOf(const std::string& zipName);

struct StoredName {
  std::string bytes;
  std::uint16_t flags = 0;  // the UTF-8 flag when the bytes are UTF-8 rather than ANSI
};

// Whether every character of a name has an exact form in the system's ANSI code page, that code
// page not being UTF-8: plain ASCII always has.
bool FitsAnsi(const std::string& utf8);
// The bytes of a name: plain ASCII as it is; otherwise in the system's ANSI code page when
// `inUtf8` is false and the name fits there, else in UTF-8 with the UTF-8 flag.
StoredName StoreName(const std::string& utf8, bool inUtf8);
// The name that stored bytes stand for, as UTF-8.
std::string ReadName(const std::string& bytes, std::uint16_t flags);
// The form in which names are compared: letter case aside.
std::string NameKey(const std::string& utf8);

}  // namespace fernstow
