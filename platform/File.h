#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class OpenMode {
  Read,       // existing file, reading only, shared with every other opener
  ReadWrite,  // existing file, reading and writing
  Create,     // new or emptied file, reading and writing
  Temporary,  // a new file of its own name in the folder given (empty: the system's temporary
              // folder), reading and writing, removed when closed
};

// An open file; every failure throws SystemError with the system's message.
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

 private:
  void Release() noexcept;
  std::intptr_t handle_;
  std::string path_;
};

}  // namespace platform
