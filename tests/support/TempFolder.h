#pragma once
// Test support: a fresh folder that is removed with everything in it, and small file helpers.
#include <filesystem>
#include <string>

namespace fernstow::test {

// std::filesystem paths from and to engine text (UTF-8) on every system.
inline std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path, or a path inside it when given a relative name (with '/' between parts).
  std::string Path(const std::string& relative = "") const;
  // Writes `content` to the relative name, creating missing folders.
  std::string Write(const std::string& relative, const std::string& content = "") const;
  std::string MakeFolder(const std::string& relative) const;

 private:
  std::filesystem::path root_;
};

std::string ReadFile(const std::string& path);

// Sets an environment variable of this process for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const std::string& name, const std::string& value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::string old_;
  bool had_;
};

}  // namespace fernstow::test
