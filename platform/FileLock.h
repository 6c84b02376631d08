#pragma once
#include <cstdint>
#include <string>

namespace platform {

// A lock on the file at `path`, made when missing, held until the FileLock goes; a second taker,
// in this process or another, waits until it is released. The file is never removed: a removed
// lock file would let the next taker lock a new file while a waiter still holds the old one.
// Throws SystemError when the file cannot be made or locked.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::intptr_t handle_;
};

}  // namespace platform
