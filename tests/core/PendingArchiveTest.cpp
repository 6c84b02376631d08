#include "core/PendingArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/SystemError.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::ReadFile;
using test::TempFolder;

std::vector<std::string> Contents(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(test::FsPath(folder.Path())))
    names.push_back(test::Utf8(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

void Fill(const std::string& path, const std::string& text) { std::ofstream(test::FsPath(path)) << text; }

TEST(PendingArchive, IsWrittenBesideItsNameAndRemovedUnlessKept) {
  TempFolder folder;
  {
    PendingArchive pending(folder.Path("A_20261212.zip"));
    const std::string name = test::Utf8(test::FsPath(pending.Path()).filename());
    EXPECT_TRUE(name.starts_with(".A_20261212.zip.") && name.ends_with(".part")) << name;
    EXPECT_EQ(Contents(folder), (std::vector<std::string>{name}));
  }
  EXPECT_TRUE(Contents(folder).empty());
}

// A file that had the name when the archive was begun is replaced: the name was chosen for it.
// One that came while it was written (another backup's) is kept, and the archive takes the next
// number.
TEST(PendingArchive, KeepReplacesWhatWasThereButNeverWhatCameSince) {
  TempFolder folder;
  const std::string final = folder.Write("A.zip", "there before");
  {
    PendingArchive pending(final);
    Fill(pending.Path(), "new");
    pending.Keep();
    EXPECT_EQ(pending.Path(), final);
  }
  EXPECT_EQ(ReadFile(final), "new");
  {
    PendingArchive pending(folder.Path("B.zip"));
    Fill(pending.Path(), "second");
    folder.Write("B.zip", "came meanwhile");
    pending.Keep();
    EXPECT_EQ(pending.Path(), folder.Path("B-1.zip"));
  }
  EXPECT_EQ(ReadFile(folder.Path("B.zip")), "came meanwhile");
  EXPECT_EQ(ReadFile(folder.Path("B-1.zip")), "second");
}

// A file name longer than the system allows cannot be given: the archive stays, and says where.
TEST(PendingArchive, AnArchiveThatCannotTakeItsNameStaysWhereItIs) {
  TempFolder folder;
  PendingArchive pending(folder.Path(std::string(300, 'n') + ".zip"));
  const std::string where = pending.Path();
  Fill(where, "the only copy");
  try {
    pending.Keep();
    FAIL() << "a 304-byte name was given";
  } catch (const platform::SystemError& error) {
    EXPECT_NE(std::string(error.what()).find("the archive is kept as \"" + where + "\""), std::string::npos);
  }
  EXPECT_EQ(pending.Path(), where);
  EXPECT_EQ(ReadFile(where), "the only copy");
}

}  // namespace
}  // namespace fernstow
