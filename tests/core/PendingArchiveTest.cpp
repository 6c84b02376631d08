#include "core/PendingArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/ArchiveNaming.h"
#include "platform/PathStyle.h"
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

void Fill(const PendingArchive& pending, const std::string& text) { pending.Writer().Write(text.data(), text.size()); }

bool Hidden(const std::string& path) { return (platform::LookUp(path)->attributes & platform::attr::kHidden) != 0; }
const bool kHiddenByAttribute = platform::kSeparator == '\\';

TEST(PendingArchive, IsWrittenUnderAShortTemporaryNameAndRemovedUnlessKept) {
  TempFolder folder;
  {
    PendingArchive pending(folder.Path(std::string(200, 'A') + "_20261212.zip"), PendingArchive::Readers::AsUsual);
    const std::string name = test::Utf8(test::FsPath(pending.Path()).filename());
    EXPECT_TRUE(IsTemporaryArchiveName(name)) << name;
    EXPECT_EQ(Contents(folder), (std::vector<std::string>{name}));
    EXPECT_EQ(Hidden(pending.Path()), kHiddenByAttribute);
  }
  EXPECT_TRUE(Contents(folder).empty());
}

// Whatever had the name, before the archive was begun or since, stays; the archive takes the
// next number, and is no longer hidden.
TEST(PendingArchive, KeepNeverReplacesAFile) {
  TempFolder folder;
  const std::string before = folder.Write("A.zip", "there before");
  {
    PendingArchive pending(before, PendingArchive::Readers::AsUsual);
    Fill(pending, "new");
    folder.Write("A-1.zip", "came meanwhile");
    pending.Keep();
    EXPECT_EQ(pending.Path(), folder.Path("A-2.zip"));
    EXPECT_FALSE(Hidden(pending.Path()));
  }
  EXPECT_EQ(ReadFile(before), "there before");
  EXPECT_EQ(ReadFile(folder.Path("A-1.zip")), "came meanwhile");
  EXPECT_EQ(ReadFile(folder.Path("A-2.zip")), "new");
  EXPECT_EQ(Contents(folder), (std::vector<std::string>{"A-1.zip", "A-2.zip", "A.zip"}));
}

// Another backup cleaning the folder leaves a temporary archive alone while it is written; where a
// file is held by its share mode (Windows), so does every other deleter or writer.
TEST(PendingArchive, IsHeldWhileWritten) {
  TempFolder folder;
  PendingArchive pending(folder.Path("A.zip"), PendingArchive::Readers::AsUsual);
  EXPECT_FALSE(platform::RemoveUnlocked(pending.Path()));
  if (kHiddenByAttribute) {
    EXPECT_THROW(platform::RemoveFile(pending.Path()), platform::SystemError);
    EXPECT_THROW(platform::File(pending.Path(), platform::OpenMode::ReadWrite), platform::SystemError);
  }
  EXPECT_NO_THROW(platform::File(pending.Path(), platform::OpenMode::Read)) << "readers are let in";
  Fill(pending, "still here");
  pending.Keep();
  platform::File kept(folder.Path("A.zip"), platform::OpenMode::Read);
  std::string text(64, '\0');
  text.resize(kept.Read(text.data(), text.size()));
  EXPECT_EQ(text, "still here");
  const std::string stale = folder.Write(".fernstow-0123abcd.part", "left by a killed backup");
  EXPECT_TRUE(platform::RemoveUnlocked(stale));
  EXPECT_EQ(Contents(folder), (std::vector<std::string>{"A.zip"}));
}

// Where the system has permission bits, an owner-only archive is so before a byte is in it.
TEST(PendingArchive, OwnerOnlyIsReadableByTheOwnerAlone) {
  TempFolder folder;
  PendingArchive pending(folder.Path("A.zip"), PendingArchive::Readers::OwnerOnly);
  const std::uint32_t mode = platform::LookUp(pending.Path())->unixMode;
  if (mode != 0) {
    EXPECT_EQ(mode & 0777, 0600u);
  }
}

// The user asked for the archive: a failure to begin it names that, never the temporary file.
TEST(PendingArchive, AFailureToBeginNamesTheArchive) {
  TempFolder folder;
  const std::string final = folder.Path("missing/A.zip");
  try {
    PendingArchive pending(final, PendingArchive::Readers::AsUsual);
    FAIL() << "made in a folder that is not there";
  } catch (const platform::SystemError& error) {
    EXPECT_EQ(std::string(error.what()).find(kTemporaryPrefix), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("\"" + final + "\""), std::string::npos) << error.what();
  }
}

// A file name longer than the system allows cannot be given: the archive takes a short name of
// its own, never the temporary one, which the next backup into the folder would remove as left
// behind; and the error says where it is. So for one that failed verification.
TEST(PendingArchive, AnArchiveThatCannotTakeItsNameKeepsOneThatNoBackupRemoves) {
  for (const bool verified : {true, false}) {
    TempFolder folder;
    std::string where;
    {
      PendingArchive pending(folder.Path(std::string(300, 'n') + ".zip"), PendingArchive::Readers::AsUsual);
      const std::string name = test::Utf8(test::FsPath(pending.Path()).filename());
      Fill(pending, "the only copy");
      try {
        verified ? pending.Keep() : pending.KeepUnverified();
        FAIL() << "a 304-byte name was given";
      } catch (const platform::SystemError& error) {
        where = pending.Path();
        if (verified) {
          EXPECT_NE(std::string(error.what()).find("kept as \"" + where + "\""), std::string::npos) << error.what();
        }
      }
      const std::string suffix = verified ? ".zip" : kUnverifiedSuffix;
      EXPECT_EQ(where, folder.Path(name.substr(1, name.size() - 1 - kTemporarySuffixLength) + suffix));
    }
    EXPECT_FALSE(IsTemporaryArchiveName(test::Utf8(test::FsPath(where).filename())));
    EXPECT_EQ(ReadFile(where), "the only copy");
  }
}

// A target the menu numbered already, whose number was taken meanwhile, is numbered on from its
// dated name: "-2", never "-1-1".
TEST(PendingArchive, ANumberedTargetIsNumberedOnFromItsDatedName) {
  TempFolder folder;
  folder.Write("A_20261212.zip", "first");
  PendingArchive pending(folder.Path("A_20261212-1.zip"), PendingArchive::Readers::AsUsual);
  folder.Write("A_20261212-1.zip", "came meanwhile");
  pending.Keep();
  EXPECT_EQ(pending.Path(), folder.Path("A_20261212-2.zip"));
}

}  // namespace
}  // namespace fernstow
