#include "EntryWriter.h"

#include <algorithm>

#include "Crc32.h"
#include "ParallelDeflate.h"
#include "Zip64.h"

namespace fernstow {
namespace {

// The local record's CRC and sizes once the data is known; a file that became empty is stored.
DataSizes Settle(TLocalFile& local, const DeflateResult& r) {
  const DataSizes sizes{r.read, r.read == 0 ? 0 : r.written};
  local.Crc32 = r.read == 0 ? 0 : r.crc;
  if (r.read == 0) local.Method = 0;
  SetLocalSizes(local, sizes.uncompressed, sizes.compressed);
  return sizes;
}

}  // namespace

std::uint64_t EntrySource::Length() const {
  if (prepared) return prepared->length;
  if (stored) return stored->size();
  return stream->Size() - std::min(stream->Size(), stream->Position());
}

DataSizes EntryWriter::Write(TStream& out, std::uint64_t offset, TLocalFile& local, const EntrySource& source,
                        std::uint64_t length, int level, const OnCompressed& progress, const Busy& busy) {
  if (source.prepared) {
    // Data compressed before its turn raises the progress its compression gave.
    for (const std::uint64_t consumed : source.prepared->progress) progress(consumed, source.prepared->length);
    const DataSizes sizes = Settle(local, source.prepared->result);
    out.Seek(offset);
    out.Write(ToBytes(local) + source.prepared->bytes.substr(0, sizes.compressed));
    return sizes;
  }
  if (source.stored) {
    // A link's target is kept as it is.
    const std::string& data = *source.stored;
    local.Crc32 = data.empty() ? 0 : Crc32(0, data.data(), data.size());
    SetLocalSizes(local, data.size(), data.size());
    out.Seek(offset);
    out.Write(ToBytes(local) + data);
    return {data.size(), data.size()};
  }
  return WriteStreamed(out, offset, local, *source.stream, length, level, progress, busy);
}

// A small entry goes out in one write with its final header; a larger one is preceded by a
// provisional header, rewritten at the end.
DataSizes EntryWriter::WriteStreamed(TStream& out, std::uint64_t offset, TLocalFile& local, TStream& data,
                                std::uint64_t length, int level, const OnCompressed& progress, const Busy& busy) {
  out.Seek(offset);
  if (length == 0) {
    out.Write(ToBytes(local));
    return {};
  }
  bool headerOut = false;
  DataSizes sizes;
  const DeflateSink sink = [&](const unsigned char* bytes, std::size_t size, const DeflateResult* last) {
    if (last && !headerOut) {
      sizes = Settle(local, *last);
      out.Write(ToBytes(local) + std::string(reinterpret_cast<const char*>(bytes), size));
      return;
    }
    if (!headerOut) out.Write(ToBytes(local));
    headerOut = true;
    out.Write(bytes, size);
    if (!last) return;
    sizes = Settle(local, *last);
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
