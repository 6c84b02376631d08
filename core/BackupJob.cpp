#include "BackupJob.h"

#include <algorithm>
#include <optional>

#include "ArchiveNaming.h"
#include "Breather.h"
#include "CompressAhead.h"
#include "EntryNames.h"
#include "KeepNewest.h"
#include "text/PathText.h"
#include "PendingArchive.h"
#include "Selection.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/SystemError.h"
#include "zip/VerifyArchive.h"
#include "zip/Zip64.h"
#include "zip/ZipArc.h"
#include "lang/English.h"

namespace fernstow {
namespace {

class JobError : public Error {
 public:
  using Error::Error;
};

// The target's folder, made with its missing parents; false when it cannot be. A folder made is
// noted: a backup drive that is not mounted would otherwise become a new folder unheard of.
bool MakeTargetFolder(const std::string& zipFile, std::vector<JobNote>& notes) {
  const std::string folder = FolderPart(zipFile);
  if (folder.empty() || platform::FolderExists(folder)) return true;
  if (!platform::CreateFolders(WithoutTrailingSeparator(folder))) return false;
  notes.push_back({NoteKind::MadeBackupFolder, WithoutTrailingSeparator(folder)});
  return true;
}

// An archive is never readable by more people than every selected folder.
PendingArchive::Readers ReadersOf(const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    const auto info = platform::LookUp(folder);
    constexpr std::uint32_t kOthersEnter = 05;  // others may read and enter the folder
    if (info && info->unixMode != 0 && (info->unixMode & kOthersEnter) != kOthersEnter)
      return PendingArchive::Readers::OwnerOnly;
  }
  return PendingArchive::Readers::AsUsual;
}

// Whether a listed file is the archive being written, by its identity, through whatever path the
// walk reached it. Only the files of a folder that is the archive's own are looked up one by one.
class IsArchiveItself {
 public:
  IsArchiveItself(const std::string& archive, platform::FileId id)
      : id_(id), folder_(platform::IdOf(FolderPart(archive))) {}
  bool operator()(const std::string& path) {
    const std::string folder = FolderPart(path);
    if (folder != lastFolder_) lastFolder_ = folder, inArchiveFolder_ = platform::IdOf(folder) == folder_;
    return inArchiveFolder_ && platform::IdOf(path) == id_;
  }

 private:
  platform::FileId id_;
  std::optional<platform::FileId> folder_;
  std::string lastFolder_;
  bool inArchiveFolder_ = false;
};

void StartArchive(TZipArc& arc, PendingArchive& pending) {
  auto stream = std::make_unique<TFileStream>(pending.Writer());
  arc.CreateZip(*stream);
  stream->Seek(0);
  arc.LoadFromStream(std::move(stream));
}

}  // namespace

JobCancelled::JobCancelled() : Error(en::kStopped) {}

void BackupJob::SetJob(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
                       const TCfg& cfg) {
  zipFile_ = zipFile;
  baseDir_ = baseDir.ends_with(platform::kSeparator) ? baseDir.substr(0, baseDir.size() - 1) : baseDir;
  folders_ = folders;
  cfg_ = cfg;
}

// Lets the component report to the carrier.
void BackupJob::Report(TZipArc& arc, const JobCarrier& carrier, Breather& breather) {
  arc.OnAddItem = [this, &carrier](TZipArc&, const std::string& name) {
    ++progress_.stored;
    if (carrier.addItem) carrier.addItem(name);
  };
  arc.OnCompressFile = [this, &breather](TZipArc&, std::int64_t current, std::int64_t total) {
    progress_.currentDone = current, progress_.currentTotal = total;
    if (WhileReading && !reading_.empty()) WhileReading(reading_);
    breather.Now();
  };
  arc.OnBusy = [&breather](TZipArc&) { breather.Tick(); };
}

// Adds the admitted file at `index`, or reports why it could not be read; nullopt when it was
// skipped.
std::optional<TZipArcEntriesEntry> BackupJob::AddOne(TZipArc& arc, const FileList& files, std::size_t index,
                                                     const std::string& name, const TPreparedData* prepared) {
  const std::string path = files.Path(index);
  try {
    if (files.IsLink(index)) return arc.Entries().AddLink(name, platform::ReadLink(path));
    if (prepared) return arc.Entries().AddPrepared(name, *prepared);
    return arc.Entries().AddOpenFile(name, platform::File(path, platform::OpenMode::Read));
  } catch (const platform::SystemError& error) {
    // Gone since the walk, no longer what it was, or unreadable: left out, and said so. Any other
    // failure, such as the archive's own, stops the job.
    switch (error.Kind()) {
      case platform::ErrorKind::Missing: skipped_.push_back({path, SkipReason::Vanished, ""}); break;
      case platform::ErrorKind::NotAFile: skipped_.push_back({path, SkipReason::NotAFile, ""}); break;
      case platform::ErrorKind::Unreadable: skipped_.push_back({path, SkipReason::Unreadable, error.what()}); break;
      case platform::ErrorKind::Other: throw;
    }
    return std::nullopt;
  }
}

// Adds the files in order in one batch, while the coming ones are compressed ahead.
void BackupJob::AddAll(TZipArc& arc, const Selection& selection, Breather& breather) {
  TZipArc::TBatch batch(arc);
  const FileList& files = selection.files;
  // Links are not read.
  const auto ahead = [&files](std::size_t i) { return files.IsLink(i) ? std::string() : files.Path(i); };
  CompressAhead::WhileReading hook;
  if (WhileReading) hook = [this, &files](std::size_t i) { WhileReading(files.Path(i)); };
  CompressAhead compressor(files.Size(), ahead, ZlibLevel(arc.CompressionType()), CompressThreads, hook, Password);
  const std::size_t nameStart = NameStart(folders_);
  arc.Utf8Names = !NamesFitAnsi(files, selection.emptyFolders, nameStart);
  const auto addFolder = [&](const FileList::Folder& folder) {
    arc.Entries().AddFolder(EntryName(folder.path, nameStart) + platform::kSeparator);
  };
  const auto addFile = [&](std::size_t i) {
    progress_.taken = selection.excluded + i;
    progress_.untried = files.Size() - i - 1;
    const std::string name = EntryName(files.Path(i), nameStart);
    progress_.current = name;
    progress_.currentDone = 0, progress_.currentTotal = 0;
    breather.Tick();
    const std::optional<TPreparedData> prepared = compressor.Take(i, [&breather] { breather.Tick(); });
    reading_ = prepared ? std::string() : files.Path(i);  // one compressed ahead was read on its worker
    const auto entry = AddOne(arc, files, i, name, prepared ? &*prepared : nullptr);
    if (!entry) return;
    if (files.IsLink(i)) ++progress_.links;
    else progress_.bytesRead += Wide(entry->CentralRecord).uncompressed;
    // Kept as far as it was read, which is not the file as it is: said, like an item left out.
    if (entry->ChangedWhileRead) skipped_.push_back({files.Path(i), SkipReason::ChangedWhileRead, ""});
    progress_.bytesWritten = arc.DirectoryOffset();
  };
  selection.InOrder(addFile, addFolder);
  batch.End();
  progress_.taken = selection.excluded + files.Size();
}

// Reads the archive back from its file before it takes its name. One that does not read back as
// written is kept under a name that says so, and the job ends with an error naming the target.
// A stop asked for while it is read back leaves no archive, as one asked for before.
void BackupJob::Verify(TZipArc& arc, PendingArchive& pending, Breather& breather) {
  if (WhenWritten) {
    platform::File archive = pending.Writer();
    WhenWritten(pending.Path(), archive);
  }
  if (!cfg_.Verify) return;
  breather.Now();  // a stop asked for while the last files were written comes before a long read
  try {
    VerifyArchive(pending.Path(), arc.Entries(), std::thread::hardware_concurrency(), [&breather] { breather.Tick(); },
                  Password);
  } catch (const JobCancelled&) {
    throw;
  } catch (const Error& failure) {
    arc.Close();
    try {
      pending.KeepUnverified();
    } catch (const platform::SystemError&) {
      // The file stays under its pending name, which the message gives: it is kept either way.
    }
    throw JobError(en::NotVerified(zipFile_, failure.what(), pending.Path()));
  }
}

// A temporary archive in the target's folder that no running backup holds was left by one that
// ended before its time: it goes, and the user hears of it. A folder that cannot be listed keeps
// what it holds; making the archive in it then says what is wrong.
void BackupJob::RemoveStaleTemporaries() {
  const std::string folder = FolderPart(zipFile_);
  std::vector<std::string> found;
  try {
    platform::ForEachEntry(folder, [&](const platform::DirEntry& entry) {
      if (entry.kind == platform::EntryKind::File && IsTemporaryArchiveName(entry.name))
        found.push_back(JoinPath(folder, entry.name));
    });
  } catch (const platform::SystemError&) {
    return;
  }
  for (const std::string& path : found)
    if (platform::RemoveUnlocked(path)) notes_.push_back({NoteKind::RemovedStaleTemporary, path});
}

// Closes the archive and gives it its name, also after an error, unless it could not be
// completed; entries the archive had to give up are reported.
void BackupJob::Finish(TZipArc& arc, PendingArchive& pending, Breather& breather) {
  const bool intact = arc.Intact();
  progress_.entries = static_cast<std::size_t>(arc.Entries().Count());
  for (const std::string& name : arc.Dropped()) skipped_.push_back({name, SkipReason::Dropped, ""});
  if (intact) Verify(arc, pending, breather);
  arc.Close();
  if (!intact) return;
  written_ = pending.Path();  // where the archive stays when it cannot take its name
  pending.Keep();
  written_ = pending.Path();
  if (written_ != zipFile_) notes_.push_back({NoteKind::TookNextName, written_});
}

JobOutcome BackupJob::Run(const JobCarrier& carrier) {
  if (zipFile_.empty() || folders_.empty()) return JobOutcome::NoJob;
  progress_ = JobProgress{};
  skipped_.clear();
  notes_.clear();
  written_.clear();
  // A backup that cannot be written says so: the user must not think it was made.
  if (!NameFitsNumbered(zipFile_)) throw JobError(en::ArchiveNameTooLong(zipFile_));
  if (!MakeTargetFolder(zipFile_, notes_)) throw JobError(en::CannotMakeTargetFolder(zipFile_));
  if (!platform::FolderExists(baseDir_ + platform::kSeparator))
    throw JobError(en::BaseFolderMissing(baseDir_ + platform::kSeparator));
  RemoveStaleTemporaries();
  PendingArchive pending(zipFile_, ReadersOf(folders_));
  Breather breather([this, &carrier] {
    if (carrier.breathe) carrier.breathe(progress_);
  });
  // Nothing of a backup's own goes into an archive: neither this one, wherever the walk met it,
  // nor the temporary archive of another backup.
  IsArchiveItself isArchive(pending.Path(), pending.Id());
  const auto isOwn = [&](const std::string& path) { return IsTemporaryArchiveName(FileNamePart(path)) || isArchive(path); };
  Selection selection = Select(folders_, cfg_, breather, isOwn);
  progress_.listed = selection.listed;
  skipped_.insert(skipped_.end(), selection.skipped.begin(), selection.skipped.end());

  TZipArc arc;
  arc.ReplaceSameName = false;  // a new archive: every file is an entry of its own
  StartArchive(arc, pending);
  arc.SetPassword(Password);
  Report(arc, carrier, breather);
  if (!arc.IsZipFile()) throw JobError(en::NewArchiveUnreadable(zipFile_));
  try {
    AddAll(arc, selection, breather);
  } catch (const JobCancelled&) {
    arc.Close();  // stopped on purpose: the pending file goes, and no archive is left
    throw;
  } catch (const std::exception& error) {
    try {
      Finish(arc, pending, breather);
    } catch (const platform::SystemError&) {
      // The error that stopped the job is the one reported; Written() says where the archive is.
      // An archive that does not read back is told of instead: it took no name.
    }
    // The error names the archive the user asked for; one that took another name says which.
    if (!written_.empty() && written_ != zipFile_) throw JobError(en::KeptAs(error.what(), written_));
    throw;
  }
  Finish(arc, pending, breather);
  KeepNewest(written_, cfg_.Keep, notes_);
  return JobOutcome::Written;
}

}  // namespace fernstow
