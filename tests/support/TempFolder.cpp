#include "TempFolder.h"

#include <fstream>
#include <random>
#include <sstream>

namespace fernstow::test {

TempFolder::TempFolder() {
  std::random_device random;
  root_ = std::filesystem::temp_directory_path() / ("fernstow-test-" + std::to_string(random()));
  std::filesystem::create_directories(root_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;  // a test that failed may leave a file open; the folder is then left behind
  std::filesystem::remove_all(root_, ignored);
}

std::string TempFolder::Path(const std::string& relative) const {
  return relative.empty() ? Utf8(root_) : Utf8((root_ / FsPath(relative)).make_preferred());
}

std::string TempFolder::Write(const std::string& relative, const std::string& content) const {
  const auto path = FsPath(Path(relative));
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
  return Utf8(path);
}

std::string TempFolder::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(FsPath(Path(relative)));
  return Path(relative);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace fernstow::test
