#include "BackupJob.h"

#include <optional>

#include "Breather.h"
#include "ExtensionRules.h"
#include "PathText.h"
#include "PendingArchive.h"
#include "WordList.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SystemError.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

class JobError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The target's folder, made with its missing parents; false when it cannot be.
bool MakeTargetFolder(const std::string& zipFile) {
  const std::string folder = FolderPart(zipFile);
  if (folder.empty()) return true;
  return platform::FolderExists(folder) || platform::CreateFolders(WithoutTrailingSeparator(folder));
}

void WriteEmptyArchive(TZipArc& arc, const std::string& path) {
  TFileStream file(path, platform::OpenMode::ReadWrite);
  arc.CreateZip(file);
}

}  // namespace

void BackupJob::SetJob(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                       const TCfg& cfg) {
  zipFile_ = zipFile;
  baseDir_ = baseDir.ends_with(platform::kSeparator) ? baseDir.substr(0, baseDir.size() - 1) : baseDir;
  folders_ = folders;
  cfg_ = cfg;
}

// The selected folders, each once: one that lies inside another is walked as part of it.
std::vector<std::string> BackupJob::WalkedFolders() const {
  std::vector<std::string> walked;
  for (std::size_t i = 0; i < folders_.size(); ++i) {
    bool inside = false;
    for (std::size_t j = 0; j < folders_.size() && !inside; ++j)
      inside = j != i && IsWithin(folders_[i], folders_[j]) && (!SamePath(folders_[i], folders_[j]) || j < i);
    if (!inside) walked.push_back(folders_[i]);
  }
  return walked;
}

FileList BackupJob::Collect(Breather& breather) {
  FileList listed;
  for (const std::string& folder : WalkedFolders()) CollectFiles(folder, listed, skipped_, breather, cfg_);
  return listed;
}

// The listed files that the extension rules let in, with their stored names: relative to the
// deepest folder that holds every selected folder, so that folders of one name from different
// parents stay apart, and a selection from one parent unpacks into its own folders.
BackupJob::Admitted BackupJob::Admit(FileList listed) const {
  const std::size_t nameStart = CommonFolder(folders_).size();
  Admitted admitted;
  for (std::size_t i = 0; i < listed.paths.size(); ++i) {
    std::string& path = listed.paths[i];
    if (IsExcludedExt(path, cfg_) || IsExcludedUserExt(path, cfg_)) {
      ++admitted.excluded;
      continue;
    }
    admitted.names.push_back(path.substr(nameStart));
    admitted.paths.push_back(std::move(path));
    admitted.links.push_back(listed.links[i]);
  }
  return admitted;
}

// Lets the component report to the carrier.
void BackupJob::Report(TZipArc& arc, const JobCarrier& carrier, Breather& breather) {
  arc.OnAddItem = [this, &carrier](TZipArc&, const std::string& name) {
    ++progress_.stored;
    if (carrier.addItem) carrier.addItem(name);
  };
  arc.OnCompressFile = [this, &breather](TZipArc&, std::int64_t current, std::int64_t total) {
    progress_.currentDone = current, progress_.currentTotal = total;
    breather.Now();
  };
}

// Adds one admitted file, or reports why it could not be read; false when it was skipped.
bool BackupJob::AddOne(TZipArc& arc, const Admitted& files, std::size_t i, CompressAhead& ahead) {
  const std::string& path = files.paths[i];
  const std::string& name = files.names[i];
  try {
    if (files.links[i]) {
      arc.Entries().AddLink(name, platform::ReadLink(path));
    } else if (const std::optional<TPreparedData> prepared = ahead.Take(i)) {
      arc.Entries().AddPrepared(name, *prepared);
    } else {
      arc.Entries().AddOpenFile(name, platform::File(path, platform::OpenMode::Read));
    }
  } catch (const platform::SystemError& error) {
    if (error.Kind() == platform::ErrorKind::Other) throw;
    // Gone since the walk, or no longer a regular file: left out, and said so.
    const bool gone = error.Kind() == platform::ErrorKind::Missing;
    skipped_.push_back({path, gone ? SkipReason::Vanished : SkipReason::NotAFile, ""});
    return false;
  }
  return true;
}

// Adds the files in order in one batch, while the coming ones are compressed ahead.
void BackupJob::AddAll(TZipArc& arc, const Admitted& files, Breather& breather) {
  TZipArc::TBatch batch(arc);
  std::vector<std::string> ahead = files.paths;
  for (std::size_t i = 0; i < ahead.size(); ++i)
    if (files.links[i]) ahead[i].clear();  // a link is stored as a link, never read
  CompressAhead compressor(std::move(ahead), ZlibLevel(arc.CompressionType()), CompressThreads);
  for (std::size_t i = 0; i < files.paths.size(); ++i) {
    progress_.taken = files.excluded + i;
    progress_.current = files.names[i];
    progress_.currentDone = 0, progress_.currentTotal = 0;
    breather.Tick();
    if (!AddOne(arc, files, i, compressor)) continue;
    const TZipArcEntriesEntry& entry = arc.Entries()[arc.Entries().Count() - 1];
    progress_.bytesRead += entry.CentralRecord.UncompressedSize;
    progress_.bytesWritten = arc.EndRecord().DirectoryOffset;
  }
  batch.End();
  progress_.taken = files.excluded + files.paths.size();
}

JobOutcome BackupJob::Run(const JobCarrier& carrier) {
  if (zipFile_.empty() || folders_.empty()) return JobOutcome::NoJob;
  progress_ = JobProgress{};
  skipped_.clear();
  Breather breather([this, &carrier] {
    if (carrier.breathe) carrier.breathe(progress_);
  });
  FileList listed = Collect(breather);
  progress_.listed = listed.paths.size();
  const Admitted files = Admit(std::move(listed));
  if (!MakeTargetFolder(zipFile_)) return JobOutcome::NoTargetFolder;

  TZipArc arc;
  arc.ReplaceSameName = false;  // a new archive: every file is an entry of its own
  PendingArchive pending(zipFile_);
  WriteEmptyArchive(arc, pending.Path());
  if (!platform::FolderExists(baseDir_ + platform::kSeparator)) {
    pending.Keep();
    throw JobError("The base folder \"" + baseDir_ + platform::kSeparator + "\" is not an accessible folder");
  }
  Report(arc, carrier, breather);
  arc.Open(pending.Path());
  if (!arc.IsZipFile()) throw JobError("The new archive \"" + pending.Path() + "\" could not be read back");
  try {
    AddAll(arc, files, breather);
  } catch (...) {
    // Stopped by an error: what was stored is kept, unless the archive could not be completed.
    const bool intact = arc.Intact();
    progress_.entries = static_cast<std::size_t>(arc.Entries().Count());
    arc.Close();
    if (intact) pending.Keep();
    throw;
  }
  progress_.entries = static_cast<std::size_t>(arc.Entries().Count());
  arc.Close();
  pending.Keep();
  return JobOutcome::Written;
}

}  // namespace fernstow
