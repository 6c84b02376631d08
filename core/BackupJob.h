#pragma once
// One backup job: every file under the selected folders, less what the rules leave out, packed
// into one new archive. It knows no window; its carrier shows what it reports.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FileList.h"
#include "JobNote.h"
#include "Skipped.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "platform/Secret.h"
#include "settings/Cfg.h"
#include "zip/ZipEntry.h"

namespace fernstow {

class Breather;
class PendingArchive;
class TZipArc;
struct Selection;
struct TPreparedData;

// Where a running job stands, for its carrier's progress display.
struct JobProgress {
  std::size_t listed = 0;            // files the walk found
  std::size_t taken = 0;             // files taken in turn so far, stored or left out
  std::size_t stored = 0;            // files and links stored
  std::size_t links = 0;             // of them, links
  std::size_t entries = 0;           // entries in the archive, folder entries included
  std::size_t untried = 0;           // admitted files not yet taken in turn: at the end, those an
                                     // error stopped the job before
  std::uint64_t bytesRead = 0;       // bytes of the files stored, links' targets aside
  std::uint64_t bytesWritten = 0;    // the archive's size after the last stored file
  std::string current;               // the name of the file being added
  std::int64_t currentDone = 0;      // its bytes compressed so far
  std::int64_t currentTotal = 0;     // its size
};

struct JobCarrier {
  std::function<void(const std::string& name)> addItem;  // a file was stored under this name
  std::function<void(const JobProgress&)> breathe;       // let the user interface breathe
};

// Thrown by a carrier's breathe to stop the job: it ends at once and leaves no archive.
class JobCancelled : public Error {
 public:
  JobCancelled();
};

enum class JobOutcome {
  NoJob,    // no target or no folder: nothing done
  Written,  // the archive is complete
};

class BackupJob {
 public:
  // `baseDir` loses one trailing separator. `cfg` decides what is left out.
  void SetJob(const std::string& zipFile, const std::string& baseDir, const std::vector<std::string>& folders,
              const TCfg& cfg);

  // Runs the job to its end. The archive is written under a temporary name beside the target and
  // takes the target's name when done, or the next free number when a file has that name. A base
  // folder that is not there, or a target whose name the file system cannot hold, stops the job
  // with an exception before anything is written; a file that cannot be read or an archive that
  // cannot be written stops it with an exception, and the archive then holds every entry stored
  // before.
  // With the Verify setting the archive is read back before it takes the target's name; one that
  // does not read back as written never takes it, and stops the job with an exception.
  // With the Keep setting, once the archive has its name, the project's older archives in its
  // folder beyond the newest Keep go to the trash, each noted.
  JobOutcome Run(const JobCarrier& carrier);
  // Where the job left its archive: the name it took, or the temporary file when it could take
  // none; empty when it left none.
  const std::string& Written() const { return written_; }

  const std::string& ZipFile() const { return zipFile_; }
  const std::string& BaseDir() const { return baseDir_; }
  // Threads that compress coming files while earlier ones are written: one per core by default,
  // none to compress each file at its turn. The archive is the same either way.
  unsigned CompressThreads = std::thread::hardware_concurrency();
  // When not empty, every file's entry is encrypted with it (AES-256); its carrier asked for it.
  platform::Secret Password;
  // A test's hook: called with a file's path on the thread that reads it, each time its
  // compression makes progress before the reading ends, so that a test can change the file then.
  std::function<void(const std::string& path)> WhileReading;

  // Called with the archive's file once it is complete, before it is read back (or would be,
  // without the Verify setting), and a handle that may write it, as no other opener may: tests
  // damage it here.
  std::function<void(const std::string& path, platform::File& archive)> WhenWritten;

  // Where the job stands, or how it ended.
  const JobProgress& Progress() const { return progress_; }
  // Everything the job left out other than by the rules, in the order it was met.
  const std::vector<Skipped>& SkippedItems() const { return skipped_; }
  // What the job did besides storing files, in the order it was done.
  const std::vector<JobNote>& Notes() const { return notes_; }

 private:
  void Report(TZipArc& arc, const JobCarrier& carrier, Breather& breather);
  void AddAll(TZipArc& arc, const Selection& selection, Breather& breather);
  std::optional<TZipArcEntriesEntry> AddOne(TZipArc& arc, const FileList& files, std::size_t index,
                                            const std::string& name, const TPreparedData* prepared);
  void Verify(TZipArc& arc, PendingArchive& pending, Breather& breather);
  void RemoveStaleTemporaries();
  void Finish(TZipArc& arc, PendingArchive& pending, Breather& breather);

  std::string zipFile_;
  std::string baseDir_;
  std::vector<std::string> folders_;
  TCfg cfg_;
  std::string reading_;  // the path of the file being read at its turn
  JobProgress progress_;
  std::vector<Skipped> skipped_;
  std::vector<JobNote> notes_;
  std::string written_;
};

}  // namespace fernstow
