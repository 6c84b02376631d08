#include "IniFile.h"

#include "text/PathText.h"
#include "platform/File.h"
#include "platform/PathStyle.h"
#include "platform/SystemError.h"
#include "lang/English.h"

namespace fernstow {
namespace {

std::optional<std::string> SectionName(const std::string& line) {
  const std::string text = TrimControls(line);
  if (text.empty() || text[0] != '[') return std::nullopt;
  return TrimControls(text.substr(1, text.find(']') - 1));
}

std::optional<std::string> KeyName(const std::string& line) {
  const auto eq = line.find('=');
  if (eq == std::string::npos) return std::nullopt;
  return TrimControls(line.substr(0, eq));
}

bool SameName(const std::string& a, const std::string& b) { return LowerAscii(a) == LowerAscii(b); }

std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
    return value.substr(1, value.size() - 2);
  return value;
}

// The file's text as UTF-8, "" for no file. A NUL, or UTF-16 that is no text, says it is no
// settings file.
std::string ReadText(const std::string& path, platform::TextFileEncoding& encoding) {
  try {
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return std::string();
    std::string text = platform::DecodeTextFile(*bytes, encoding);
    if (text.find('\0') != std::string::npos) throw IniFileError(en::HoldsNoText(path));
    return text;
  } catch (const platform::SystemError& error) {
    throw IniFileError(error.what());
  } catch (const platform::TextError&) {
    throw IniFileError(en::HoldsNoText(path));
  }
}

}  // namespace

IniFile IniFile::Load(const std::string& path) {
  IniFile ini;
  const std::string text = ReadText(path, ini.encoding_);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ini.lines_.push_back(std::move(line));
    start = end + 1;
  }
  return ini;
}

std::optional<IniFile::Found> IniFile::Find(const std::string& section, const std::string& key) const {
  std::optional<Found> found;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (const auto name = SectionName(lines_[i])) {
      if (found) break;  // the first section of that name is the one read and written
      if (SameName(*name, section)) found = Found{i + 1, std::nullopt};
      continue;
    }
    if (!found) continue;
    if (!TrimControls(lines_[i]).empty()) found->sectionEnd = i + 1;
    const auto name = KeyName(lines_[i]);
    if (!found->key && name && SameName(*name, key)) found->key = i;
  }
  return found;
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  const auto found = Find(section, key);
  if (!found || !found->key) return std::nullopt;
  const std::string& line = lines_[*found->key];
  return Unquoted(TrimControls(line.substr(line.find('=') + 1)));
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  const auto found = Find(section, key);
  if (!found) {
    lines_.push_back("[" + section + "]");
    lines_.push_back(key + "=" + value);
  } else if (found->key) {
    lines_[*found->key] = *KeyName(lines_[*found->key]) + "=" + value;
  } else {
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found->sectionEnd), key + "=" + value);
  }
}

void IniFile::Save(const std::string& path) const {
  std::string text;
  for (const auto& line : lines_) text += line + platform::kNewline;
  try {
    platform::ReplaceFileContents(path, platform::EncodeTextFile(text, encoding_));
  } catch (const platform::SystemError& error) {
    throw IniFileError(error.what());
  } catch (const platform::TextError&) {
    throw IniFileError(en::CannotHoldNoText(path));
  }
}

void WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  IniFile ini = IniFile::Load(path);
  ini.Set(section, key, value);
  ini.Save(path);
}

}  // namespace fernstow
