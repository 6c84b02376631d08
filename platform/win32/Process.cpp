#include "../Process.h"

namespace platform {

// Windows has no session bus nor its programs: a backup there reports in its own window, and the
// command line's notices go to the user's log.
std::optional<std::string> RunForOutput(const std::vector<std::string>&, std::chrono::milliseconds) {
  return std::nullopt;
}

}  // namespace platform
