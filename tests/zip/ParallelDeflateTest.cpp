#include "zip/ParallelDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>

#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

using test::Inflate;
using test::ReadFile;
using test::TempFolder;

enum class Kind { Text, Random };

// Text of common words, which deflate shrinks severalfold, or bytes it cannot shrink.
std::string Data(Kind kind, std::size_t size) {
  static const char* const kWords[] = {"int ", "return ", "static ", "const ", "void ", "archive ", "entry ",
                                       "size ", "offset ", "fernstow ", "(", ") ", "{\n", "}\n", ";\n"};
  std::string data;
  data.reserve(size + 16);
  std::uint32_t x = 2024;
  while (data.size() < size) {
    x = x * 1103515245 + 12345;
    if (kind == Kind::Random) data.push_back(static_cast<char>(x >> 24));
    else data += kWords[(x >> 16) % std::size(kWords)];
  }
  data.resize(size);
  return data;
}

// One file added to a fresh archive by `threads` threads.
struct Written {
  std::string archive;
  TLocalFile local;
  TCentralDirectoryFile central;
  std::vector<std::int64_t> progress;
  std::string Data() const {
    return archive.substr(kLocalFixedSize + local.NameLength + local.ExtraLength, central.CompressedSize);
  }
};

Written Write(const std::string& input, unsigned threads) {
  TempFolder folder;
  const std::string path = folder.Path("test.zip");
  Written written;
  {
    TFileStream file(path, platform::OpenMode::Create);
    TZipArc().CreateZip(file);
  }
  TZipArc arc;
  arc.SetDeflateThreads(threads);
  arc.OnCompressFile = [&](TZipArc&, std::int64_t current, std::int64_t total) {
    written.progress.push_back(current);
    EXPECT_EQ(total, static_cast<std::int64_t>(input.size()));
  };
  arc.Open(path);
  TMemoryStream data(input);
  arc.Entries().AddStream("big.bin", 0x20, data, {2020, 1, 1, 0, 0, 0});
  written.central = arc.Entries()[0].CentralRecord;
  arc.Close();
  written.archive = ReadFile(path);
  written.local = LocalFromBytes(written.archive);
  return written;
}

std::uint32_t ZlibCrc(const std::string& data) {
  return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

struct SizeCase {
  const char* what;
  std::size_t size;
};

constexpr std::size_t kAbove = kParallelDeflateAbove;
constexpr std::size_t kBlock = kParallelDeflateBlock;
constexpr SizeCase kSizes[] = {
    {"just below the threshold", kAbove - 1},
    {"at the threshold", kAbove},
    {"one byte over", kAbove + 1},
    {"blocks and a partial block", kAbove + 3 * kBlock + 12345},
    {"a multiple of the block size", kAbove + 2 * kBlock},
};

TEST(ParallelDeflate, LargeFilesAreOneValidStreamAndSmallerOnesKeepTheOneStreamBytes) {
  for (const Kind kind : {Kind::Text, Kind::Random}) {
    for (const SizeCase& c : kSizes) {
      SCOPED_TRACE(std::string(c.what) + (kind == Kind::Text ? ", text" : ", random"));
      const std::string input = Data(kind, c.size);
      const Written parallel = Write(input, 2);
      const Written single = Write(input, 1);
      EXPECT_EQ(Inflate(parallel.Data(), input.size()), input);
      EXPECT_EQ(parallel.central.Crc32, ZlibCrc(input));
      EXPECT_EQ(parallel.local.Crc32, parallel.central.Crc32);
      EXPECT_EQ(parallel.central.UncompressedSize, input.size());
      EXPECT_EQ(parallel.local.UncompressedSize, input.size());
      EXPECT_EQ(parallel.local.CompressedSize, parallel.central.CompressedSize);
      if (c.size <= kParallelDeflateAbove) {
        EXPECT_EQ(parallel.archive, single.archive);
        continue;
      }
      EXPECT_NE(parallel.Data(), single.Data());  // the blocks were deflated apart
      EXPECT_LE(parallel.central.CompressedSize, single.central.CompressedSize * 1.005);
    }
  }
}

TEST(ParallelDeflate, ProgressRisesAtEach64KiBOfOutput) {
  std::string input = Data(Kind::Text, 10 << 20) + Data(Kind::Random, 10 << 20);
  const Written written = Write(input, 2);
  ASSERT_FALSE(written.progress.empty());
  EXPECT_EQ(written.progress.size(), written.central.CompressedSize / 65536);
  EXPECT_TRUE(std::is_sorted(written.progress.begin(), written.progress.end()));
  EXPECT_GT(written.progress.front(), 0);
  EXPECT_LE(written.progress.back(), static_cast<std::int64_t>(input.size()));
}

struct Output {
  std::string bytes;
  DeflateResult result;
};

Output Deflate(TStream& in, std::uint64_t length, unsigned workers) {
  Output out;
  const DeflateSink sink = [&](const unsigned char* data, std::size_t size, const DeflateResult* last) {
    out.bytes.append(reinterpret_cast<const char*>(data), size);
    if (last) out.result = *last;
  };
  const DeflateResult result = ParallelDeflate(in, length, 9, workers, sink, {});
  EXPECT_EQ(result.written, out.bytes.size());
  EXPECT_EQ(result.crc, out.result.crc);
  return out;
}

TEST(ParallelDeflate, TheBytesDoNotDependOnHowManyWorkersThereAre) {
  const std::string input = Data(Kind::Text, 3 * kBlock + 777);
  TMemoryStream first(input);
  const Output two = Deflate(first, input.size(), 2);
  EXPECT_EQ(Inflate(two.bytes, input.size()), input);
  for (const unsigned workers : {0u, 1u, 3u}) {
    SCOPED_TRACE(workers);
    TMemoryStream again(input);
    EXPECT_EQ(Deflate(again, input.size(), workers).bytes, two.bytes);
  }
}

TEST(ParallelDeflate, AFileThatBecameShorterAtABlockBoundaryEndsThere) {
  const std::string input = Data(Kind::Random, 2 * kBlock);
  TMemoryStream in(input);
  const Output out = Deflate(in, 3 * kBlock, 2);
  EXPECT_EQ(out.result.read, input.size());
  EXPECT_EQ(out.result.crc, ZlibCrc(input));
  EXPECT_EQ(Inflate(out.bytes, input.size()), input);
}

// A stream whose reading fails after its first block.
class FailingStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  std::size_t Read(void* buffer, std::size_t size) override {
    if (Position() > 0) throw std::runtime_error("read failed");
    return TMemoryStream::Read(buffer, size);
  }
};

// Zeros give deflate almost no output, so progress barely comes; busy still comes at every block,
// and what it throws stops the reading there.
TEST(ParallelDeflate, BusyComesAtEveryBlockAndWhatItThrowsEndsTheWork) {
  const std::string zeros(16 * kBlock, '\0');
  const DeflateSink sink = [](const unsigned char*, std::size_t, const DeflateResult*) {};
  int calls = 0;
  TMemoryStream whole(zeros);
  ParallelDeflate(whole, zeros.size(), 9, 2, sink, {}, [&] { ++calls; });
  EXPECT_GE(calls, 16);
  TMemoryStream stopped(zeros);
  calls = 0;
  const Busy stop = [&] {
    if (++calls == 3) throw std::runtime_error("stopped");
  };
  EXPECT_THROW(ParallelDeflate(stopped, zeros.size(), 9, 2, sink, {}, stop), std::runtime_error);
  EXPECT_LT(stopped.Position(), zeros.size());
}

TEST(ParallelDeflate, AReadErrorStopsTheWorkersAndIsRaised) {
  FailingStream in(Data(Kind::Random, 4 * kBlock));
  EXPECT_THROW(Deflate(in, 4 * kBlock, 2), std::runtime_error);
}

}  // namespace
}  // namespace fernstow
