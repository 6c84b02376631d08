#include "platform/File.h"

#include <gtest/gtest.h>

#include "platform/SystemError.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

using fernstow::test::TempFolder;

TEST(File, ReadsWritesSeeksAndResizes) {
  TempFolder folder;
  const std::string path = folder.Path("데이터.bin");
  {
    File file(path, OpenMode::Create);
    file.Write("hello world", 11);
    EXPECT_EQ(file.Size(), 11u);
    file.Seek(6);
    file.Write("WORLD", 5);
    file.Resize(20);
    EXPECT_EQ(file.Size(), 20u);
    EXPECT_EQ(file.Position(), 11u);
    file.Resize(5);
  }
  File file(path, OpenMode::Read);
  char buffer[16] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u);  // short only at the end
  EXPECT_EQ(std::string(buffer), "hello");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  EXPECT_THROW(file.Write("x", 1), SystemError);  // opened for reading only
}

// A whole file, NULs and all; nothing for a missing file or folder; a folder is there but is no
// file to read, and says so.
TEST(File, ReadWholeFileReadsEveryByteOrNothingForAMissingFile) {
  TempFolder folder;
  const std::string bytes = std::string("a\0b\r\n", 5) + std::string(100000, 'x');
  EXPECT_EQ(ReadWholeFile(folder.Write("whole.bin", bytes)), bytes);
  EXPECT_EQ(ReadWholeFile(folder.Write("empty.txt", "")), "");
  EXPECT_EQ(ReadWholeFile(folder.Path("missing.txt")), std::nullopt);
  EXPECT_EQ(ReadWholeFile(folder.Path("missing/x.txt")), std::nullopt);
  folder.MakeFolder("folder");
  EXPECT_THROW(ReadWholeFile(folder.Path("folder")), SystemError);
}

TEST(File, FailuresCarryTheSystemsMessage) {
  TempFolder folder;
  try {
    File file(folder.Path("missing.txt"), OpenMode::Read);
    FAIL() << "a missing file opened";
  } catch (const SystemError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("missing.txt"), std::string::npos) << message;
    EXPECT_GT(message.size(), message.find("\": ") + 4) << "no system text in: " << message;
  }
  folder.Write("exists.txt", "old contents");
  File created(folder.Path("exists.txt"), OpenMode::Create);
  EXPECT_EQ(created.Size(), 0u);  // creating replaces what was there
}

}  // namespace
}  // namespace platform
