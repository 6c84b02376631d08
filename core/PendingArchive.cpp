#include "PendingArchive.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "PathText.h"
#include "platform/File.h"
#include "platform/SystemError.h"

namespace fernstow {
namespace {

constexpr int kTries = 100;

// ".Alpha_20261212.zip.1a2b3c4d.part": hidden where a leading dot hides, never matched by the
// numbering of "Alpha_20261212-*.zip", and told apart from another job's by its number.
std::string PendingName(const std::string& finalPath, std::mt19937& random) {
  char number[16];
  std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(random()));
  return FolderPart(finalPath) + "." + FileNamePart(finalPath) + "." + number + ".part";
}

}  // namespace

PendingArchive::PendingArchive(std::string finalPath) : finalPath_(std::move(finalPath)) {
  std::mt19937 random(static_cast<unsigned>(std::random_device{}()) ^
                      static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 1;; ++attempt) {
    path_ = PendingName(finalPath_, random);
    try {
      platform::File(path_, platform::OpenMode::CreateNew);
      return;
    } catch (const platform::SystemError&) {
      // Another job's file of the same number: try another; any other failure repeats.
      if (attempt == kTries || !platform::LookUp(path_)) throw;
    }
  }
}

PendingArchive::~PendingArchive() {
  if (kept_) return;
  try {
    platform::RemoveFile(path_);
  } catch (const platform::SystemError&) {
    // The error that ended the job is the one to report; a file left here is named as temporary.
  }
}

void PendingArchive::Keep() {
  platform::MoveFileOver(path_, finalPath_);
  kept_ = true;
}

}  // namespace fernstow
