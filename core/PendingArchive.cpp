#include "PendingArchive.h"

#include "ArchiveNaming.h"
#include "platform/SystemError.h"
#include "text/PathText.h"
#include "lang/English.h"

namespace fernstow {
namespace {

platform::File CreateTemporary(const std::string& finalPath, std::string& path) {
  try {
    return platform::CreateUniqueFile(FolderPart(finalPath) + kTemporaryPrefix, kTemporarySuffix, path,
                                      platform::OpenMode::CreateLocked);
  } catch (const platform::SystemError& error) {
    // The user asked for the archive; the temporary name is the program's own affair.
    throw platform::SystemError(en::CannotCreate(finalPath) + ": " + platform::SystemReason(error.Code()),
                                error.Code(), error.Kind());
  }
}

}  // namespace

PendingArchive::PendingArchive(std::string finalPath, Readers readers)
    : finalPath_(std::move(finalPath)), file_(CreateTemporary(finalPath_, path_)) {
  try {
    if (readers == Readers::OwnerOnly) file_.RestrictToOwner();  // before a byte is written
    file_.ShowAs(finalPath_);
  } catch (const platform::SystemError&) {
    platform::RemoveFile(path_);
    throw;
  }
}

PendingArchive::~PendingArchive() {
  if (kept_) return;
  try {
    platform::RemoveFile(path_);
  } catch (const platform::SystemError&) {
    // The error that ended the job is the one to report; the file left is unlocked when the
    // object goes, and the next backup into the folder removes it.
  }
}

void PendingArchive::KeepUnverified() {
  constexpr int kTries = 100;
  kept_ = true;
  file_.SetHidden(false);
  const std::string named = finalPath_ + kUnverifiedSuffix;
  std::string target = named;
  for (int number = 2; !platform::MoveFileIfFree(path_, target); ++number) {
    if (number > kTries) throw platform::SystemError(en::NoFreeName(named), 0);
    target = named + "-" + std::to_string(number);
  }
  path_ = target;
}

// The data is on the disk before the file takes a name, and the name before Keep returns. When
// the file cannot take a name, it stays as it is: it holds the only copy of the backup.
void PendingArchive::Keep() {
  constexpr int kTries = 100;
  kept_ = true;
  try {
    file_.Sync();
    file_.SetHidden(false);
    std::string target = finalPath_;
    for (int attempt = 1; !platform::MoveFileIfFree(path_, target); ++attempt) {
      if (attempt == kTries) throw platform::SystemError(en::NoFreeName(finalPath_), 0);
      target = FreeZipName(finalPath_);
    }
    path_ = target;
  } catch (const platform::SystemError& error) {
    throw platform::SystemError(en::KeptAs(error.what(), path_), error.Code(), error.Kind());
  }
}

}  // namespace fernstow
