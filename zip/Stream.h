#pragma once
// The byte streams the archive component reads and writes: a file, or memory.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/File.h"

namespace fernstow {

class TStream {
 public:
  virtual ~TStream() = default;
  // Reads up to `size` bytes; fewer only at the end.
  virtual std::size_t Read(void* buffer, std::size_t size) = 0;
  // Writes all bytes or throws.
  virtual void Write(const void* buffer, std::size_t size) = 0;
  virtual void Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual std::uint64_t Size() const = 0;
  virtual void SetSize(std::uint64_t size) = 0;

  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Up to `size` bytes from `position`: fewer past the end, none beyond it.
  std::string ReadAt(std::uint64_t position, std::size_t size);
};

// Copies `size` bytes from `from` at `at` to `to` at `toAt`, a piece at a time. Within one
// stream the copy may go to a lower position, never to a higher overlapping one.
void CopyRange(TStream& from, std::uint64_t at, std::uint64_t size, TStream& to, std::uint64_t toAt);

class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, platform::OpenMode mode) : file_(path, mode) {}
  explicit TFileStream(platform::File file) : file_(std::move(file)) {}
  std::size_t Read(void* buffer, std::size_t size) override { return file_.Read(buffer, size); }
  void Write(const void* buffer, std::size_t size) override { file_.Write(buffer, size); }
  using TStream::Write;
  void Seek(std::uint64_t position) override { file_.Seek(position); }
  std::uint64_t Position() const override { return file_.Position(); }
  std::uint64_t Size() const override { return file_.Size(); }
  void SetSize(std::uint64_t size) override { file_.Resize(size); }
  platform::FileInfo Info() const { return file_.Info(); }

 private:
  platform::File file_;
};

class TMemoryStream : public TStream {
 public:
  explicit TMemoryStream(std::string bytes = "") : bytes_(std::move(bytes)) {}
  std::size_t Read(void* buffer, std::size_t size) override;
  void Write(const void* buffer, std::size_t size) override;
  using TStream::Write;
  void Seek(std::uint64_t position) override { position_ = position; }
  std::uint64_t Position() const override { return position_; }
  std::uint64_t Size() const override { return bytes_.size(); }
  void SetSize(std::uint64_t size) override { bytes_.resize(size); }
  const std::string& Bytes() const { return bytes_; }
  void Reserve(std::uint64_t size) { bytes_.reserve(size); }

 private:
  std::string bytes_;
  std::uint64_t position_ = 0;
};

}  // namespace fernstow
