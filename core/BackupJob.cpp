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

JobOutcome BackupJob::Run(const JobCarrier& carrier) {
  if (zipFile_.empty() || folders_.empty()) return JobOutcome::NoJob;
  JobProgress& progress = progress_ = JobProgress{};
  Breather breather([&] {
    if (carrier.breathe) carrier.breathe(progress);
  });
  const Listed listed = Collect(breather);
  progress.listed = listed.paths.size();
  if (!MakeTargetFolder(zipFile_)) return JobOutcome::NoTargetFolder;

  TZipArc arc;
  CreateEmptyArchive(arc, zipFile_);
  if (!platform::FolderExists(baseDir_ + platform::kSeparator))
    throw JobError("The base folder \"" + baseDir_ + platform::kSeparator + "\" is not an accessible folder");
  arc.OnAddItem = [&](TZipArc&, const std::string& name) {
    ++progress.stored;
    if (carrier.addItem) carrier.addItem(name);
  };
  arc.OnCompressFile = [&](TZipArc&, std::int64_t current, std::int64_t total) {
    progress.currentDone = current, progress.currentTotal = total;
    breather.Now();
  };
  arc.Open(zipFile_);
  std::vector<std::string> paths, names;
  for (std::size_t i = 0; i < listed.paths.size(); ++i) {
    const std::string& path = listed.paths[i];
    if (IsExcludedExt(path, cfg_) || IsExcludedUserExt(path, cfg_)) continue;
    paths.push_back(path);
    names.push_back(path.substr(listed.nameStart[i]));
  }
  const std::size_t excluded = listed.paths.size() - paths.size();
  TZipArc::TBatch batch(arc);
  CompressAhead ahead(paths, ZlibLevel(arc.CompressionType()), CompressThreads);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    progress.taken = excluded + i;
    progress.current = names[i];
    progress.currentDone = 0, progress.currentTotal = 0;
    breather.Tick();
    const std::optional<TPreparedData> prepared = ahead.Take(i);
    const TZipArcEntriesEntry* entry =
        prepared ? arc.AddPrepared(paths[i], names[i], *prepared) : arc.AddFile(paths[i], names[i]);
    if (!entry) continue;
    progress.bytesRead += entry->CentralRecord.UncompressedSize;
    progress.bytesWritten = arc.EndRecord().DirectoryOffset;
  }
  progress.taken = listed.paths.size();
  return JobOutcome::Written;
}

}  // namespace fernstow
