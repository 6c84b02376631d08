#include "Stream.h"

#include <algorithm>
#include <cstring>

#include "ZipError.h"
#include "lang/English.h"

namespace fernstow {

std::string TStream::ReadAt(std::uint64_t position, std::size_t size) {
  const std::uint64_t end = Size();
  if (position >= end) return std::string();
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, end - position)), '\0');
  Seek(position);
  bytes.resize(Read(bytes.data(), bytes.size()));
  return bytes;
}

void CopyRange(TStream& from, std::uint64_t at, std::uint64_t size, TStream& to, std::uint64_t toAt) {
  constexpr std::size_t kPiece = 1 << 20;
  for (std::uint64_t done = 0; done < size;) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - done));
    const std::string piece = from.ReadAt(at + done, want);
    if (piece.size() < want) throw EZipError(en::kDataCutShort);
    to.Seek(toAt + done);
    to.Write(piece);
    done += piece.size();
  }
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t size) {
  if (position_ >= bytes_.size()) return 0;
  const std::size_t n = std::min<std::size_t>(size, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

void TMemoryStream::Write(const void* buffer, std::size_t size) {
  if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
  std::memcpy(bytes_.data() + position_, buffer, size);
  position_ += size;
}

}  // namespace fernstow
