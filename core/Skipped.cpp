#include "Skipped.h"
#include "lang/English.h"

namespace fernstow {
namespace {

const char* Why(SkipReason reason) {
  switch (reason) {
    case SkipReason::Fifo: return en::kSkippedFifo;
    case SkipReason::Socket: return en::kSkippedSocket;
    case SkipReason::Device: return en::kSkippedDevice;
    case SkipReason::NotAFile: return en::kSkippedChanged;
    case SkipReason::Unreadable: return en::kSkippedUnreadable;
    case SkipReason::FolderLink: return en::kSkippedFolderLink;
    case SkipReason::DanglingLink: return en::kSkippedDanglingLink;
    case SkipReason::UnreadableFolder: return en::kSkippedUnreadableFolder;
    case SkipReason::Vanished: return en::kSkippedVanished;
    case SkipReason::Dropped: return en::kGivenUp;
  }
  return en::kSkipped;
}

}  // namespace

std::string Describe(const Skipped& skipped) {
  return std::string(Why(skipped.reason)) + ": " + (skipped.detail.empty() ? skipped.path : skipped.detail);
}

}  // namespace fernstow
