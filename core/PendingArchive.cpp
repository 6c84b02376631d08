#include "PendingArchive.h"

#include "ArchiveNaming.h"
#include "platform/File.h"
#include "platform/SystemError.h"
#include "lang/English.h"

namespace fernstow {

PendingArchive::PendingArchive(std::string finalPath)
    : finalPath_(std::move(finalPath)), replace_(platform::LookUp(finalPath_).has_value()) {
  platform::CreateUniqueFile(PendingPrefix(finalPath_), kPendingSuffix, path_);
}

PendingArchive::~PendingArchive() {
  if (kept_) return;
  try {
    platform::RemoveFile(path_);
  } catch (const platform::SystemError&) {
    // The error that ended the job is the one to report; a file left here is named as pending.
  }
}

void PendingArchive::KeepUnverified() {
  constexpr int kTries = 100;
  kept_ = true;
  const std::string named = finalPath_ + kUnverifiedSuffix;
  std::string target = named;
  for (int number = 2; !platform::MoveFileIfFree(path_, target); ++number) {
    if (number > kTries) throw platform::SystemError(en::NoFreeName(named), 0);
    target = named + "-" + std::to_string(number);
  }
  path_ = target;
}

// When the file cannot take a name, it stays as it is: it holds the only copy of the backup.
void PendingArchive::Keep() {
  constexpr int kTries = 100;
  kept_ = true;
  try {
    std::string target = finalPath_;
    if (replace_) {
      platform::MoveFileOver(path_, target);
    } else {
      for (int attempt = 1; !platform::MoveFileIfFree(path_, target); ++attempt) {
        if (attempt == kTries) throw platform::SystemError(en::NoFreeName(finalPath_), 0);
        target = FreeZipName(finalPath_);
      }
    }
    path_ = target;
  } catch (const platform::SystemError& error) {
    throw platform::SystemError(en::KeptAs(error.what(), path_), error.Code(), error.Kind());
  }
}

}  // namespace fernstow
