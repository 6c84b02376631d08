#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "FileSystem.h"

namespace platform {

enum class OpenMode {
  Read,       // existing file, reading only, shared with every other opener
  ReadWrite,  // existing file, reading and writing
  Create,     // new or emptied file, reading and writing
  CreateNew,  // a new file that must not exist yet, reading and writing
  CreateLocked,  // as CreateNew, and held while open: no other writer opens it, RemoveUnlocked
                 // leaves it (an exclusive flock on Linux; on Windows shared for reading only,
                 // and hidden)
  Temporary,  // a new file of its own name in the folder given (empty: the system's temporary
              // folder), reading and writing, removed when closed
};

// An open regular file; every failure throws SystemError with the system's message. Opening
// never blocks: a FIFO, socket or device is refused with ErrorKind::NotAFile.
class File {
 public:
  File(const std::string& path, OpenMode mode);
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads up to `size` bytes; fewer only at the end of the file.
  std::size_t Read(void* buffer, std::size_t size);
  // Writes all `size` bytes or throws: a short write is an error.
  void Write(const void* buffer, std::size_t size);
  void Seek(std::uint64_t position);
  std::uint64_t Position() const;
  std::uint64_t Size() const;
  void Resize(std::uint64_t size);
  // The open file's attributes, size and time, read together from the handle.
  FileInfo Info() const;
  // Waits until what was written is on the disk.
  void Sync();
  // Another handle to the same open file: one position, and a CreateLocked file stays held while
  // either is open.
  File Duplicate() const;
  // Names the file as `name` in the messages of its failures from here on.
  void ShowAs(const std::string& name) { path_ = name; }
  // Shows or hides the file where the system hides by an attribute (Windows); elsewhere nothing.
  void SetHidden(bool hidden);
  // Lets no one but the owner read or write the file from here on (Linux); elsewhere nothing.
  void RestrictToOwner();
  // Gives the open file, named `from`, the name `to` in one step unless something has that name
  // already: false then. On Windows it is moved by its handle, so that a CreateLocked file is
  // never shared with other deleters or movers. The new name is on the disk once FlushName has
  // returned; the file's own data is the caller's to flush first.
  bool MoveIfFree(const std::string& from, const std::string& to);
  // Removes the open file, named `from`: on Windows by its handle, gone once every handle to it
  // is closed. A file already gone is no error.
  void Discard(const std::string& from);
  FileId Id() const;

 private:
  File(std::intptr_t handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  void Release() noexcept;
  std::intptr_t handle_;
  std::string path_;
};

// The file at `path` opened for reading; nullopt when it or a folder on its way is not there.
std::optional<File> OpenToRead(const std::string& path);
// The bytes of the file at `path`, whole; nullopt as for OpenToRead. A file that is there but
// cannot be read throws, never taken for a missing one.
std::optional<std::string> ReadWholeFile(const std::string& path);

// A new file named `prefix`, eight hexadecimal digits of its own, and `suffix`, made so that no
// other opener can have it; `path` receives its name. `mode` is CreateNew or CreateLocked.
File CreateUniqueFile(const std::string& prefix, const std::string& suffix, std::string& path,
                      OpenMode mode = OpenMode::CreateNew);

// Whether a file written may be run as a program: on Linux, runnable by whoever may read it;
// Windows has no such permission.
enum class Runnable { No, Yes };

// Replaces the contents of the file at `path`, or of the file its links lead to, in one step:
// a fresh copy with the old file's permissions takes its place, so a failure leaves the old
// file whole. A read-only file is refused.
void ReplaceFileContents(const std::string& path, std::string_view bytes, Runnable runnable = Runnable::No);

}  // namespace platform
