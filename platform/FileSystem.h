#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "DateTime.h"

namespace platform {

// File attributes in their DOS form, the same bits on every system.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x01;
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kFolder = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
}  // namespace attr

struct FileInfo {
  std::uint32_t attributes = 0;  // attr bits
  std::uint64_t size = 0;
  DateTime lastWrite;            // local time
  std::uint32_t unixMode = 0;    // permission and type bits where the system has them, else 0
  std::uint64_t writeTicks = 0;  // the last write's time in the system's finest units, to compare
};

// What a folder entry is. Links to files count as files; every other link is never followed.
enum class EntryKind {
  File,          // a regular file, or a link to one
  Folder,
  FolderLink,    // a symbolic link or junction to a folder
  DanglingLink,  // a symbolic link whose target is not there
  Fifo,
  Socket,
  Device,
};

struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::File;
};

// What tells one file from every other on the machine, whatever path reaches it: the device and
// the inode on Linux, the volume and the file index on Windows.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const FileId&) const = default;
};

// Looks a file or folder up, following links; nullopt when it or a link's target is absent.
std::optional<FileInfo> LookUp(const std::string& path);
// The identity of what `path` leads to, through its links; nullopt when nothing is there.
std::optional<FileId> IdOf(const std::string& path);
// What `path` itself is, as a folder listing would say; nullopt when nothing is there.
std::optional<EntryKind> KindOf(const std::string& path);

// Whether a folder that is itself a link may be listed: a folder the user named may be one, a
// subfolder found by a walk must still be the folder it was found as.
enum class FolderLink { Follow, Refuse };

// Calls `visit` for every entry of `folder` in the system's order, hidden and system entries
// included, "." and ".." left out. Throws SystemError when the folder cannot be listed, or with
// FolderLink::Refuse is a link.
void ForEachEntry(const std::string& folder, const std::function<void(const DirEntry&)>& visit,
                  FolderLink link = FolderLink::Follow);

// A symbolic link itself: where it points, and when it was made.
struct LinkInfo {
  std::string target;
  DateTime lastWrite;
};
// Throws SystemError when `path` cannot be read, of kind NotAFile when it is no symbolic link.
LinkInfo ReadLink(const std::string& path);

bool FolderExists(const std::string& path);
// Creates `path` with every missing parent; true when the folder exists afterwards.
bool CreateFolders(const std::string& path);

// Replaces `to` by `from` in one step.
void MoveFileOver(const std::string& from, const std::string& to);
// Waits until the name of the file at `path`, given by File::MoveIfFree, is on the disk.
void FlushName(const std::string& path);
void RemoveFile(const std::string& path);
// Removes the file at `path` unless a writer holds it open as OpenMode::CreateLocked: false then,
// and when it is gone already.
bool RemoveUnlocked(const std::string& path);
// Whether a file named `name` can be made in `folder`, or where that is not made yet in the
// nearest folder above it, as far as the length of the name goes: at most the file system's
// longest name in bytes on Linux, 255 UTF-16 units on Windows.
bool NameFits(const std::string& folder, const std::string& name);

// The full form of a path given relative to the process's starting folder.
std::string FullPath(const std::string& path);

}  // namespace platform
