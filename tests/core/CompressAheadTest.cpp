#include "core/CompressAhead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/ArchiveCheck.h"
#include "support/Limits.h"
#include "support/TempFolder.h"
#include "platform/PathStyle.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

using test::TempFolder;

// A file that changes after it was compressed ahead is stored as it was read: its bytes with the
// time and attributes read together with them.
TEST(CompressAhead, DataCarriesTheTimeReadWithItsBytes) {
  TempFolder folder;
  const std::string path = folder.Write("f.txt", "as first read");
  const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
  std::filesystem::last_write_time(test::FsPath(path), written);
  const platform::DateTime then = platform::LookUp(path)->lastWrite;
  CompressAhead ahead(1, [&](std::size_t) { return path; }, 9, 1);
  const std::optional<TPreparedData> data = ahead.Take(0);
  ASSERT_TRUE(data);
  folder.Write("f.txt", "changed later, and longer");

  auto stream = std::make_unique<TMemoryStream>();
  TZipArc arc;
  arc.CreateZip(*stream);
  arc.LoadFromStream(std::move(stream));
  const TZipArcEntriesEntry entry = arc.Entries().AddPrepared("f.txt", *data);
  EXPECT_EQ(entry.Date.year, then.year);
  EXPECT_EQ(entry.Date.day, then.day);
  auto bytes = std::make_unique<TMemoryStream>();
  arc.Rebuild(*bytes);
  EXPECT_EQ(test::EntryData(bytes->Bytes()).at("f.txt"), "as first read");
}

// A path that cannot be made on a worker's thread leaves that file to its turn; the others are
// compressed ahead, and nothing terminates.
TEST(CompressAhead, APathThatCannotBeMadeLeavesItsFileToItsTurn) {
  TempFolder folder;
  const std::string path = folder.Write("f.txt", "text");
  CompressAhead ahead(3, [&](std::size_t i) { return i == 1 ? throw std::bad_alloc() : path; }, 9, 2);
  EXPECT_TRUE(ahead.Take(0));
  EXPECT_FALSE(ahead.Take(1));
  EXPECT_TRUE(ahead.Take(2));
}

// When the system gives no thread, the caller's own thread does the work; nothing terminates.
TEST(CompressAhead, WorkersThatCannotStartLeaveTheWorkToTheCaller) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer maps too much for a limit on the address space";
#endif
  if (platform::kHasDrives) GTEST_SKIP() << "Windows sets no limit on a process's address space";
  TempFolder folder;
  std::vector<std::string> paths;
  for (int i = 0; i < 20; ++i) paths.push_back(folder.Write("f" + std::to_string(i), std::string(1000 + i, 'x')));
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(
      {
        if (!test::LimitAddressSpace(4u << 20)) std::exit(2);
        CompressAhead ahead(paths.size(), [&](std::size_t i) { return paths[i]; }, 9, 16);
        for (std::size_t i = 0; i < paths.size(); ++i) (void)ahead.Take(i);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace fernstow
