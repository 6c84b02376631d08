#pragma once
// The archive component: creates a ZIP file, opens one, and adds entries to it in place. It is a
// facade over parts that each hold their own state: the reading of an archive (ZipReading), the
// directory (ZipDirectory) and the writing of entries (EntryWriter).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EntryWriter.h"
#include "PreparedData.h"
#include "Stream.h"
#include "ZipDirectory.h"
#include "ZipEntry.h"
#include "ZipError.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace fernstow {

enum TZipSaveMethod { FastSave, RebuildAll };
enum TOverwriteAction { oaSkip, oaSkipAll, oaOverwrite, oaOverwriteAll };

// ChangeType values of OnZipChange.
enum TZipChange { zcClosed = 0, zcLoaded = 1, zcAdded = 2, zcRemoved = 3 };

class TZipArc;
// zlib's level for a compression type.
int ZlibLevel(TZipCompressionType type);

using TOnCompressFile = std::function<void(TZipArc& sender, std::int64_t current, std::int64_t total)>;
// Raised often on the caller's thread while an entry is compressed, also while other threads
// compress its blocks: a handler may let a user interface breathe, or stop the work by throwing.
using TOnBusy = std::function<void(TZipArc& sender)>;
using TOnZipOpen = std::function<void(TZipArc& sender, std::int64_t current, std::int64_t total)>;
using TOnZipChange = std::function<void(TZipArc& sender, int changeType)>;
using TOnAddItem = std::function<void(TZipArc& sender, const std::string& itemName)>;
using TOnRebuildZip = std::function<void(TZipArc& sender, std::int64_t current, std::int64_t total)>;
using TOnRemoveItems = std::function<void(TZipArc& sender, std::int64_t current, std::int64_t total)>;
// Part of the component's surface that nothing raises: it has no extraction and never asks.
using TOnDecompressFile = std::function<void(TZipArc& sender, std::int64_t current, std::int64_t total)>;
using TOnOverwriteFile = std::function<void(TZipArc& sender, std::string& fileName, TOverwriteAction& action)>;

class TZipArc {
 public:
  // The component's entries, and the ways to add and remove them.
  class TEntries {
   public:
    explicit TEntries(TZipArc& arc) : arc_(arc) {}

    // Adds the file found under `fileName`, stored under `newName`, with the time and attributes
    // read together with its bytes; nullopt when there is none. Each addition gives the entry
    // as it was added.
    std::optional<TZipArcEntriesEntry> AddFile(const std::string& fileName, const std::string& newName);
    std::optional<TZipArcEntriesEntry> AddFile(const std::string& fileName) { return AddFile(fileName, fileName); }
    // Adds the rest of an open file, with the time and attributes read from it; the entry tells
    // whether the file changed while it was read.
    TZipArcEntriesEntry AddOpenFile(const std::string& newName, platform::File file);
    // Adds a file's data compressed before its turn, with the time and attributes read with it,
    // and whether it changed while it was read.
    TZipArcEntriesEntry AddPrepared(const std::string& newName, const TPreparedData& data);
    // Adds a symbolic link as a link entry: Unix link mode, the target as stored data.
    TZipArcEntriesEntry AddLink(const std::string& name, const platform::LinkInfo& link);
    // Adds the rest of `stream` under `name`; `attr` becomes the external attributes.
    TZipArcEntriesEntry AddStream(const std::string& name, std::uint32_t attr, TStream& stream,
                                   const platform::DateTime& date);
    // Adds the folder entries for the folders of `name` that the archive does not hold yet.
    void AddFolder(const std::string& name);
    // The index of the entry stored under `name` (letter case aside), or -1.
    int IndexOf(const std::string& name) const;
    void Remove(int index);

    int Count() const;
    TZipArcEntriesEntry operator[](int index) const;

   private:
    TZipArc& arc_;
  };

  TZipArc();
  ~TZipArc();
  TZipArc(const TZipArc&) = delete;
  TZipArc& operator=(const TZipArc&) = delete;

  // Writes an empty archive, one end record, at the stream's position.
  void CreateZip(TStream& stream);
  void Open(const std::string& fileName);
  void LoadFromFile(const std::string& fileName);
  void LoadFromStream(std::unique_ptr<TStream> stream);
  void Close();
  std::optional<TZipArcEntriesEntry> AddFile(const std::string& fileName) { return entries_.AddFile(fileName); }
  std::optional<TZipArcEntriesEntry> AddFile(const std::string& fileName, const std::string& newName) {
    return entries_.AddFile(fileName, newName);
  }

  // While a batch is open, additions leave the central directory and end record unwritten.
  // End writes them and reports a failure; when an addition fails, or the batch is left without
  // End, on Close and on destruction they are written as far as they can be.
  class TBatch {
   public:
    explicit TBatch(TZipArc& arc);
    ~TBatch();
    TBatch(const TBatch&) = delete;
    TBatch& operator=(const TBatch&) = delete;
    void End();

   private:
    TZipArc& arc_;
    bool ended_ = false;
  };

  TEntries& Entries() { return entries_; }
  const TEntries& Entries() const { return entries_; }
  bool IsZipFile() const { return isZipFile_; }
  bool Active() const { return isZipFile_; }
  void SetActive(bool active);
  bool HasBadEntries() const { return badEntries_; }
  // True when the entries were found by scanning the local headers: there was no end record.
  bool FoundByScan() const { return foundByScan_; }
  // True when the central directory's records run into the end records or do not fill the size
  // the end record gives: the entries read before the damage are there, and nothing is written.
  bool DirectoryDamaged() const { return directoryDamaged_; }
  // True while the file on disk is a complete archive of the entries, as it always is between
  // operations unless writing its directory failed past repair.
  bool Intact() const { return !directoryPending_ && !broken_; }
  // The entries given up since the archive was opened, because the file could not hold them.
  const std::vector<std::string>& Dropped() const { return dropped_; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  const std::string& FileName() const { return fileName_; }
  void SetFileName(const std::string& fileName) { fileName_ = fileName; }
  const std::string& ComponentVersion() const { return componentVersion_; }
  std::vector<std::string> Comment() const;
  // Stores the lines, each ended by CR LF, as the archive comment and writes it at once when an
  // archive is open. A comment longer than 65,535 bytes is refused.
  void SetComment(const std::vector<std::string>& lines);
  std::vector<std::string> FileNames() const;
  // Where the central directory begins: the bytes of the local records before it.
  std::uint64_t DirectoryOffset() const { return directory_.Offset(); }

  TZipSaveMethod SaveMethod = FastSave;
  bool StoreRelativePath = true;
  bool StoreFolders = true;
  bool UseTempFiles = false;
  TOverwriteAction OverwriteAction = oaSkip;
  bool ApplyAtributes = true;
  // True: an addition replaces the entry of the same name, letter case aside. False: every
  // addition is an entry of its own, and folder entries are matched by their exact names; a
  // new archive, such as a backup's, needs no lookup.
  bool ReplaceSameName = true;
  // True: every name that is not plain ASCII is stored in UTF-8 with the UTF-8 flag. False: each
  // in the ANSI code page where it fits there. An archive whose names do not all fit takes true,
  // so that a folder and the files in it are never stored in two encodings.
  bool Utf8Names = false;
  TZipCompressionType CompressionType() const { return compressionType_; }
  void SetCompressionType(TZipCompressionType type) { compressionType_ = type == ctUnknown ? ctNormal : type; }
  // Threads that deflate one large file together, one per core unless set; with fewer than two
  // every file is one deflate stream, as smaller files always are.
  void SetDeflateThreads(unsigned threads) { writer_.SetThreads(threads); }
  // Entries of files added from now on are encrypted with the password (WinZip's AES-256, AE-2);
  // those of folders and links are not, and names and sizes stay readable. An empty password
  // encrypts none.
  void SetPassword(const platform::Secret& password) { writer_.SetPassword(password); }

  // The time given to folder entries: now, unless a test fixes it.
  std::function<platform::DateTime()> FolderTime = platform::Now;

  TOnCompressFile OnCompressFile;
  TOnBusy OnBusy;
  TOnZipOpen OnZipOpen;
  TOnZipChange OnZipChange;
  TOnAddItem OnAddItem;
  TOnRebuildZip OnRebuildZip;
  TOnRemoveItems OnRemoveItems;
  TOnDecompressFile OnDecompressFile;
  TOnOverwriteFile OnOverwriteFile;

  // Writes a complete fresh archive of the entries into `target`, from its position on.
  void Rebuild(TStream& target);

  virtual void ZipChange(int changeType);

 private:
  // Adds an entry under `name` (with its missing folder entries) from `source`, raises OnAddItem.
  TZipArcEntriesEntry Add(const std::string& name, std::uint32_t attr, const platform::DateTime& date,
                           const EntrySource& source);
  void AddFolders(const std::string& name);
  void Remove(int index);
  // Throws EZipError when nothing may be written: no archive open, a read-only or damaged one.
  void RequireWritable() const;
  void Adopt(std::unique_ptr<TStream> stream, bool readOnly);
  void Reset();
  TZipArcEntriesEntry FastAdd(const std::string& name, std::uint32_t attr, const platform::DateTime& date,
                               const EntrySource& source);
  void CheckRoom(const std::string& zipName, std::size_t nameSize) const;
  void CloseGap(const TZipArcEntriesEntry& gone);
  void WriteDirectory();
  void WriteDirectoryAt(std::uint64_t offset);
  bool Salvage() noexcept;
  void RebuildInPlace();
  void Reread();

  TEntries entries_;
  ZipDirectory directory_;
  EntryWriter writer_;
  std::unique_ptr<TStream> stream_;
  bool isZipFile_ = false;
  bool badEntries_ = false;
  bool foundByScan_ = false;
  bool directoryDamaged_ = false;
  bool appendable_ = true;  // false when a scan left part of the file unread
  bool broken_ = false;     // the directory could not be written: the file is no archive
  std::vector<std::string> dropped_;
  bool readOnly_ = false;
  bool changeBatch_ = false;  // no OnZipChange while set
  int openBatches_ = 0;
  bool directoryPending_ = false;  // the file lacks the directory of the entries added in a batch
  std::string fileName_;
  std::string componentVersion_ = "2.0";
  TZipCompressionType compressionType_ = ctMaximum;
};

using TZipArcEntries = TZipArc::TEntries;

}  // namespace fernstow
