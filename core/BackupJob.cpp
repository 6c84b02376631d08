#include "BackupJob.h"

#include "Breather.h"
#include "CollectFiles.h"
#include "ExtensionRules.h"
#include "PathText.h"
#include "WordList.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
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

void CreateEmptyArchive(TZipArc& arc, const std::string& zipFile) {
  TFileStream file(zipFile, platform::OpenMode::Create);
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

// Each folder's files are named from that folder's own name on, so that a selection from
// several parents unpacks into the same folders as one from a single parent.
BackupJob::Listed BackupJob::Collect(Breather& breather) const {
  Listed listed;
  for (const std::string& folder : folders_) {
    CollectFiles(folder, listed.paths, breather, cfg_);
    listed.nameStart.resize(listed.paths.size(), FolderPart(folder).size());
  }
  return listed;
}

// The listed files that the extension rules let in, with their stored names.
BackupJob::Admitted BackupJob::Admit(Listed listed) const {
  Admitted admitted;
  for (std::size_t i = 0; i < listed.paths.size(); ++i) {
    std::string& path = listed.paths[i];
    if (IsExcludedExt(path, cfg_) || IsExcludedUserExt(path, cfg_)) {
      ++admitted.excluded;
      continue;
    }
    admitted.names.push_back(path.substr(listed.nameStart[i]));
    admitted.paths.push_back(std::move(path));
  }
  return admitted;
}

// Writes the empty archive and opens it, with the component reporting to the carrier.
void BackupJob::OpenNewArchive(TZipArc& arc, const JobCarrier& carrier, Breather& breather) {
  CreateEmptyArchive(arc, zipFile_);
  if (!platform::FolderExists(baseDir_ + platform::kSeparator))
    throw JobError("The base folder \"" + baseDir_ + platform::kSeparator + "\" is not an accessible folder");
  arc.OnAddItem = [this, &carrier](TZipArc&, const std::string& name) {
    ++progress_.stored;
    if (carrier.addItem) carrier.addItem(name);
  };
  arc.OnCompressFile = [this, &breather](TZipArc&, std::int64_t current, std::int64_t total) {
    progress_.currentDone = current, progress_.currentTotal = total;
    breather.Now();
  };
  arc.Open(zipFile_);
}

// Adds the files in order in one batch, while the coming ones are compressed ahead.
void BackupJob::AddAll(TZipArc& arc, const Admitted& files, Breather& breather) {
  TZipArc::TBatch batch(arc);
  CompressAhead ahead(files.paths, ZlibLevel(arc.CompressionType()), CompressThreads);
  for (std::size_t i = 0; i < files.paths.size(); ++i) {
    progress_.taken = files.excluded + i;
    progress_.current = files.names[i];
    progress_.currentDone = 0, progress_.currentTotal = 0;
    breather.Tick();
    const std::optional<TPreparedData> prepared = ahead.Take(i);
    const TZipArcEntriesEntry* entry = prepared ? arc.AddPrepared(files.paths[i], files.names[i], *prepared)
                                                : arc.AddFile(files.paths[i], files.names[i]);
    if (!entry) continue;
    progress_.bytesRead += entry->CentralRecord.UncompressedSize;
    progress_.bytesWritten = arc.EndRecord().DirectoryOffset;
  }
  progress_.taken = files.excluded + files.paths.size();
}

JobOutcome BackupJob::Run(const JobCarrier& carrier) {
  if (zipFile_.empty() || folders_.empty()) return JobOutcome::NoJob;
  progress_ = JobProgress{};
  Breather breather([this, &carrier] {
    if (carrier.breathe) carrier.breathe(progress_);
  });
  Listed listed = Collect(breather);
  progress_.listed = listed.paths.size();
  const Admitted files = Admit(std::move(listed));
  if (!MakeTargetFolder(zipFile_)) return JobOutcome::NoTargetFolder;
  TZipArc arc;
  OpenNewArchive(arc, carrier, breather);
  AddAll(arc, files, breather);
  return JobOutcome::Written;
}

}  // namespace fernstow
