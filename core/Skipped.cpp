#include "Skipped.h"

#include "lang/English.h"
#include "lang/Korean.h"

namespace fernstow {
namespace {

struct Why {
  const char* english;
  const char* korean;
};

Why WhySkipped(SkipReason reason) {
  switch (reason) {
    case SkipReason::Fifo: return {en::kSkippedFifo, ko::kSkippedFifo};
    case SkipReason::Socket: return {en::kSkippedSocket, ko::kSkippedSocket};
    case SkipReason::Device: return {en::kSkippedDevice, ko::kSkippedDevice};
    case SkipReason::NotAFile: return {en::kSkippedChanged, ko::kSkippedChanged};
    case SkipReason::ChangedWhileRead: return {en::kChangedWhileRead, ko::kChangedWhileRead};
    case SkipReason::Unreadable: return {en::kSkippedUnreadable, ko::kSkippedUnreadable};
    case SkipReason::FolderLink: return {en::kSkippedFolderLink, ko::kSkippedFolderLink};
    case SkipReason::DanglingLink: return {en::kSkippedDanglingLink, ko::kSkippedDanglingLink};
    case SkipReason::UnreadableFolder: return {en::kSkippedUnreadableFolder, ko::kSkippedUnreadableFolder};
    case SkipReason::Vanished: return {en::kSkippedVanished, ko::kSkippedVanished};
    case SkipReason::Dropped: return {en::kGivenUp, ko::kGivenUp};
  }
  return {en::kSkipped, ko::kSkipped};
}

}  // namespace

std::string Describe(const Skipped& skipped, Language language) {
  const Why why = WhySkipped(skipped.reason);
  return std::string(language == Language::Korean ? why.korean : why.english) + ": " +
         (skipped.detail.empty() ? skipped.path : skipped.detail);
}

}  // namespace fernstow
