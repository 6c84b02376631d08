#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/PathStyle.h"
#include "platform/SystemError.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

using fernstow::test::TempFolder;

TEST(FileSystem, EnumeratesEveryEntryKind) {
  TempFolder folder;
  folder.Write(".hidden");
  folder.Write("plain.txt");
  folder.Write("한글.txt");
  folder.MakeFolder("sub");
  std::vector<std::string> names;
  std::vector<std::string> folders;
  ForEachEntry(folder.Path(), [&](const DirEntry& e) {
    names.push_back(e.name);
    if (e.kind == EntryKind::Folder) folders.push_back(e.name);
  });
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "plain.txt", "sub", "한글.txt"}));
  EXPECT_EQ(folders, (std::vector<std::string>{"sub"}));
  for (const char* notAFolder : {"missing", "plain.txt"}) {
    try {
      ForEachEntry(folder.Path(notAFolder), [](const DirEntry&) {});
      ADD_FAILURE() << notAFolder << " was listed";
    } catch (const SystemError& error) {
      EXPECT_NE(std::string(error.what()).find(notAFolder), std::string::npos) << error.what();
    }
  }
}

TEST(FileSystem, LooksFilesUp) {
  TempFolder folder;
  const std::string path = folder.Write("a.txt", "12345");
  using namespace std::chrono;
  // Mid-month at noon: the same year and month in every time zone.
  std::filesystem::last_write_time(fernstow::test::FsPath(path),
                                   file_clock::from_sys(sys_days{year{2020} / 6 / 15} + seconds{12 * 3600}));
  const auto info = LookUp(path);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->size, 5u);
  EXPECT_EQ(info->attributes & attr::kFolder, 0u);
  EXPECT_EQ(info->lastWrite.year, 2020);
  EXPECT_EQ(info->lastWrite.month, 6);
  EXPECT_NE(LookUp(folder.Path())->attributes & attr::kFolder, 0u);
  EXPECT_FALSE(LookUp(folder.Path("none")));
}

TEST(FileSystem, CreatesFoldersWithTheirParents) {
  TempFolder folder;
  const std::string deep = folder.Path("a/b/새 폴더");
  EXPECT_FALSE(FolderExists(deep));
  EXPECT_TRUE(CreateFolders(deep));
  EXPECT_TRUE(FolderExists(deep));
  EXPECT_TRUE(CreateFolders(deep));
  folder.Write("file", "x");
  EXPECT_FALSE(CreateFolders(folder.Path("file/below")));
}

TEST(FileSystem, FullPathResolvesRelativeNames) {
  const std::string here = FullPath(".");
  EXPECT_FALSE(here.empty());
  EXPECT_EQ(FullPath("a") , here + (here.back() == kSeparator ? "" : std::string(1, kSeparator)) + "a");
  EXPECT_EQ(FullPath(std::string("a") + kSeparator + ".." + kSeparator + "b" + kSeparator), FullPath("b"));
}

}  // namespace
}  // namespace platform
