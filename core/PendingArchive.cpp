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
    file_.ShowAs(finalPath_);  // its errors name the archive the user asked for
    if (readers == Readers::OwnerOnly) file_.RestrictToOwner();  // before a byte is written
  } catch (const platform::SystemError&) {
    platform::RemoveFile(path_);
    throw;
  }
}

PendingArchive::~PendingArchive() {
  if (kept_) return;
  try {
    file_.Discard(path_);
  } catch (const platform::SystemError&) {
    // The error that ended the job is the one to report; the file left is unlocked when the
    // object goes, and the next backup into the folder removes it.
  }
}

// The first of `first` and the names `next` gives that is free; the name is on the disk on return.
void PendingArchive::MoveToFreeName(const std::string& first, const std::function<std::string(int)>& next) {
  constexpr int kTries = 100;
  std::string target = first;
  for (int attempt = 1; !file_.MoveIfFree(path_, target); ++attempt) {
    if (attempt == kTries) throw platform::SystemError(en::NoFreeName(first), 0);
    target = next(attempt);
  }
  path_ = target;
  platform::FlushName(path_);
}

// A file that took none of its names would keep the temporary one, which the next backup takes
// for one left behind and removes: it takes a short name of its own instead, which always fits.
void PendingArchive::Rescue(const std::string& suffix) noexcept {
  const std::string name = FileNamePart(path_);
  if (!IsTemporaryArchiveName(name)) return;
  const std::string rescued = FolderPart(path_) + name.substr(1, name.size() - 1 - kTemporarySuffixLength) + suffix;
  try {
    if (file_.MoveIfFree(path_, rescued)) path_ = rescued;
  } catch (const platform::SystemError&) {
    // It stays where it is, under the name the error gives.
  }
}

void PendingArchive::KeepUnverified() {
  kept_ = true;
  const std::string named = finalPath_ + kUnverifiedSuffix;
  try {
    file_.SetHidden(false);
    MoveToFreeName(named, [&](int attempt) { return named + "-" + std::to_string(attempt + 1); });
  } catch (const platform::SystemError&) {
    Rescue(kUnverifiedSuffix);
    throw;
  }
}

// The data is on the disk before the file takes a name, and the name before Keep returns. When
// the file cannot take a name, it stays as it is: it holds the only copy of the backup. A target
// the menu numbered already is numbered on from its dated name, never "-1-1".
void PendingArchive::Keep() {
  kept_ = true;
  try {
    file_.Sync();
    file_.SetHidden(false);
    const std::string dated = DatedName(finalPath_);
    MoveToFreeName(finalPath_, [&](int) { return FreeZipName(dated); });
  } catch (const platform::SystemError& error) {
    Rescue(".zip");
    throw platform::SystemError(en::KeptAs(error.what(), path_), error.Code(), error.Kind());
  }
}

}  // namespace fernstow
