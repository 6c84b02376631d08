#include "EntryNames.h"

#include <algorithm>

#include "platform/PathStyle.h"
#include "text/PathText.h"

namespace fernstow {

std::size_t NameStart(const std::vector<std::string>& folders) { return CommonFolder(folders).size(); }

std::string EntryName(const std::string& path, std::size_t nameStart) {
  if (nameStart > 0) return path.substr(nameStart);
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 1) + path.substr(2);
  return path.substr(std::min(path.find_first_not_of(platform::kSeparator), path.size()));
}

}  // namespace fernstow
