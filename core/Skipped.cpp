#include "Skipped.h"

namespace fernstow {
namespace {

const char* Why(SkipReason reason) {
  switch (reason) {
    case SkipReason::Fifo: return "skipped, a FIFO";
    case SkipReason::Socket: return "skipped, a socket";
    case SkipReason::Device: return "skipped, a device";
    case SkipReason::NotAFile: return "skipped, changed since it was listed";
    case SkipReason::Unreadable: return "skipped, a file that cannot be read";
    case SkipReason::FolderLink: return "skipped, a link to a folder";
    case SkipReason::DanglingLink: return "skipped, a link to nothing";
    case SkipReason::UnreadableFolder: return "skipped, a folder that cannot be read";
    case SkipReason::Vanished: return "skipped, gone before its turn";
    case SkipReason::Dropped: return "given up, the archive could not hold it";
  }
  return "skipped";
}

}  // namespace

std::string Describe(const Skipped& skipped) {
  return std::string(Why(skipped.reason)) + ": " + (skipped.detail.empty() ? skipped.path : skipped.detail);
}

}  // namespace fernstow
