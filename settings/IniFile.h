#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Error.h"
#include "platform/Text.h"

namespace fernstow {

// A settings file that could not be read or written, or holds bytes that are no text.
class IniFileError : public Error {
 public:
  using Error::Error;
};

// A settings file read and changed as the Windows profile functions do: section and key names
// without regard to case, values trimmed and freed of one pair of enclosing quotes, every line
// the file holds besides the changed one kept as it was.
class IniFile {
 public:
  // The file at `path`; a missing file reads as an empty one. Throws IniFileError.
  static IniFile Load(const std::string& path);

  std::optional<std::string> Get(const std::string& section, const std::string& key) const;
  void Set(const std::string& section, const std::string& key, const std::string& value);
  // Writes the whole file through a fresh copy that then replaces it, so a failed write leaves
  // the old file whole; a link is written through, the file's permissions are kept, and a
  // read-only file is refused. Throws IniFileError.
  void Save(const std::string& path) const;

 private:
  struct Found {
    std::size_t sectionEnd;          // one past the last non-blank line of the section
    std::optional<std::size_t> key;  // the key's line
  };
  std::optional<Found> Find(const std::string& section, const std::string& key) const;

  std::vector<std::string> lines_;
  platform::TextFileEncoding encoding_ = platform::TextFileEncoding::Ansi;
};

// Sets one key in the file at `path` at once, as one write of the profile functions does.
void WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace fernstow
