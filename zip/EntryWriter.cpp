#include "EntryWriter.h"

#include <algorithm>
#include <stdexcept>

#include "AesEntry.h"
#include "Crc32.h"
#include "ParallelDeflate.h"
#include "Zip64.h"

namespace fernstow {
namespace {

// The local record's CRC and sizes once the data is known; a file that became empty is stored.
// Encrypted data also holds its header and code, and its CRC is 0.
DataSizes Settle(TLocalFile& local, const DeflateResult& r, bool encrypted) {
  DataSizes sizes{r.read, r.read == 0 ? 0 : r.written, r.read == 0 ? 0 : r.crc};
  local.Crc32 = r.read == 0 || encrypted ? 0 : r.crc;
  if (encrypted) {
    sizes.compressed += kAesOverhead;
    if (r.read == 0) MarkAes(local, 0);
  } else if (r.read == 0) {
    local.Method = 0;
  }
  SetLocalSizes(local, sizes.uncompressed, sizes.compressed);
  return sizes;
}

std::string_view View(const unsigned char* bytes, std::size_t size) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

std::uint64_t EntrySource::Length() const {
  if (prepared) return prepared->length;
  if (stored) return stored->size();
  return stream->Size() - std::min(stream->Size(), stream->Position());
}

void EntryWriter::SetPassword(const platform::Secret& password) { password_ = PasswordKey(password); }

DataSizes EntryWriter::Write(TStream& out, std::uint64_t offset, TLocalFile& local, const EntrySource& source,
                        std::uint64_t length, int level, const OnCompressed& progress, const Busy& busy) {
  // A folder's entry holds no data, and a link's target is a name like the entries' names, which
  // stay readable: readers such as libarchive restore no encrypted link.
  const bool encrypt = password_ && !local.FileName.ends_with('/') && !source.stored;
  if (encrypt) {
    // Room for 64-bit sizes where the data and what encryption adds may reach the 32-bit limit.
    if (!HasZip64Field(local) && LocalNeedsZip64(length + kAesOverhead)) MakeLocalZip64(local);
    MarkAes(local, local.Method);
  }
  if (source.prepared) return WritePrepared(out, offset, local, *source.prepared, progress);
  if (source.stored) {
    // A link's target is kept as it is.
    const std::string& data = *source.stored;
    local.Crc32 = data.empty() ? 0 : Crc32(0, data.data(), data.size());
    SetLocalSizes(local, data.size(), data.size());
    out.Seek(offset);
    out.Write(ToBytes(local) + data);
    return {data.size(), data.size(), local.Crc32};
  }
  return WriteStreamed(out, offset, local, *source.stream, length, level, progress, busy);
}

// Data compressed before its turn raises the progress its compression gave; encrypted then too,
// or here.
DataSizes EntryWriter::WritePrepared(TStream& out, std::uint64_t offset, TLocalFile& local, const TPreparedData& data,
                                     const OnCompressed& progress) {
  for (const std::uint64_t consumed : data.progress) progress(consumed, data.length);
  const bool encrypted = local.Method == kAesMethod;
  const DataSizes sizes = Settle(local, data.result, encrypted);
  const std::string_view plain = KeptOutput(data.result, data.bytes);
  if (data.sealed && !encrypted) throw std::logic_error("encrypted data for an entry that is not encrypted");
  out.Seek(offset);
  if (!encrypted || data.sealed) out.Write(ToBytes(local) + data.bytes.substr(0, sizes.compressed));
  else out.Write(ToBytes(local) + AesSealer(*password_).Whole(plain));
  return sizes;
}

// A small entry goes out in one write with its final header; a larger one is preceded by a
// provisional header, rewritten at the end. Encrypted data goes out piece by piece as it is
// compressed, in order.
DataSizes EntryWriter::WriteStreamed(TStream& out, std::uint64_t offset, TLocalFile& local, TStream& data,
                                std::uint64_t length, int level, const OnCompressed& progress, const Busy& busy) {
  std::optional<AesSealer> sealer;
  if (local.Method == kAesMethod) sealer.emplace(*password_);
  out.Seek(offset);
  if (length == 0) {
    const DataSizes sizes = Settle(local, {}, sealer.has_value());
    out.Write(ToBytes(local) + (sealer ? sealer->Whole({}) : std::string()));
    return sizes;
  }
  bool headerOut = false;
  DataSizes sizes;
  std::string piece;
  const DeflateSink sink = [&](const unsigned char* bytes, std::size_t size, const DeflateResult* last) {
    if (last && !headerOut) {
      sizes = Settle(local, *last, sealer.has_value());
      const std::string_view plain = View(bytes, size);
      out.Write(ToBytes(local) + (sealer ? sealer->Whole(KeptOutput(*last, plain)) : std::string(plain)));
      return;
    }
    if (!headerOut) out.Write(ToBytes(local) + (sealer ? sealer->Header() : std::string()));
    headerOut = true;
    if (sealer) {
      piece.assign(View(bytes, size));
      sealer->Encrypt(piece);
      out.Write(piece);
    } else {
      out.Write(bytes, size);
    }
    if (!last) return;
    sizes = Settle(local, *last, sealer.has_value());
    if (sealer) out.Write(sealer->Code());
    out.Seek(offset);
    out.Write(ToBytes(local));
  };
  const auto consumed = [&](std::uint64_t taken) { progress(taken, length); };
  if (length > kParallelDeflateAbove && threads_ > 1) {
    ParallelDeflate(data, length, level, threads_, sink, consumed, busy);
    return sizes;
  }
  if (!deflater_) deflater_ = std::make_unique<Deflater>();
  deflater_->Run(data, length, level, sink, consumed, busy);
  return sizes;
}

}  // namespace fernstow
