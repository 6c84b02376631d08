// A backup read back before it takes its name: one that reads back as written takes it; one
// damaged after it was written never does, and is kept under a name that says so; with the
// Verify setting off it is not read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/BackupJob.h"
#include "core/PendingArchive.h"
#include "support/ArchiveCheck.h"
#include "support/TempFolder.h"
#include "zip/Zip64.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

using test::TempFolder;

std::vector<std::string> Contents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(test::FsPath(folder)))
    names.push_back(test::Utf8(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// Flips one byte of the entry stored under `entry` in the archive at `path`, through `archive`,
// a handle that may write it: the first of its name in its local header, or one of its data.
void Damage(const std::string& path, platform::File& archive, const std::string& entry, bool inName) {
  std::uint64_t at = 0;
  {
    TZipArc arc;
    arc.LoadFromStream(std::make_unique<TFileStream>(path, platform::OpenMode::Read));
    const TZipArcEntriesEntry found = arc.Entries()[arc.Entries().IndexOf(entry)];
    at = Wide(found.CentralRecord).offset + kLocalFixedSize;
    if (!inName) at += found.LocalRecord.NameLength + found.LocalRecord.ExtraLength + 10;
  }
  char byte = 0;
  archive.Seek(at);
  ASSERT_EQ(archive.Read(&byte, 1), 1u);
  byte ^= 0x01;
  archive.Seek(at);
  archive.Write(&byte, 1);
}

class VerifiedBackup : public testing::Test {
 protected:
  VerifiedBackup() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "a line of source number " + std::to_string(i) + "\n";
    t_.Write("Alpha/src/a.txt", text);
    t_.Write("Alpha/empty.txt", "");
  }

  // Runs the job with `damage` done to the finished archive before it is read back; the error's
  // message, or "" when it took its name.
  using Damaging = std::function<void(const std::string& path, platform::File& archive)>;
  std::string Run(bool verify, const Damaging& damage) {
    TCfg cfg = DefaultCfg();
    cfg.Verify = verify;
    cfg.Keep = keep_;
    job_.SetJob(zip_, t_.Path(), {t_.Path("Alpha")}, cfg);
    job_.WhenWritten = [&](const std::string& path, platform::File& archive) {
      EXPECT_NE(path, zip_) << "read back before it takes its name";
      if (damage) damage(path, archive);
    };
    try {
      EXPECT_EQ(job_.Run({}), JobOutcome::Written);
    } catch (const Error& error) {
      return error.what();
    }
    return "";
  }

  TempFolder t_;
  const std::string zip_ = t_.Path("Alpha_20261213.zip");
  BackupJob job_;
  int keep_ = 0;
};

TEST_F(VerifiedBackup, AnArchiveThatReadsBackAsWrittenTakesItsName) {
  EXPECT_EQ(Run(true, nullptr), "");
  EXPECT_EQ(job_.Written(), zip_);
  EXPECT_EQ(test::EntryData(test::ReadFile(zip_)).at("Alpha/empty.txt"), "");
  EXPECT_EQ(Contents(t_.Path()), (std::vector<std::string>{"Alpha", "Alpha_20261213.zip"}));
}

// Damaged once it was written, in its data or in a name: the error names the archive the user
// asked for and the entry; the file is kept, never under the dated name, and a second failure
// takes the next name.
TEST_F(VerifiedBackup, ADamagedArchiveNeverTakesItsNameAndIsKeptUnderOneThatSaysSo) {
  const struct {
    const char* where;
    bool inName;
    const char* kept;
  } cases[] = {{"in its data", false, "Alpha_20261213.zip.unverified"},
               {"in a local header's name", true, "Alpha_20261213.zip.unverified-2"}};
  std::vector<std::string> kept;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    std::string damaged;
    const std::string failure = Run(true, [&](const std::string& path, platform::File& archive) {
      Damage(path, archive, "Alpha/src/a.txt", c.inName);
      damaged.resize(archive.Size());
      archive.Seek(0);
      archive.Read(damaged.data(), damaged.size());
    });
    EXPECT_NE(failure.find("The archive \"" + zip_ + "\" failed verification"), std::string::npos) << failure;
    EXPECT_NE(failure.find("\"Alpha/src/a.txt\""), std::string::npos) << failure;
    EXPECT_NE(failure.find(t_.Path(c.kept)), std::string::npos) << failure;
    EXPECT_EQ(job_.Written(), "") << "no archive took a name";
    kept.push_back(c.kept);
    EXPECT_EQ(test::ReadFile(t_.Path(c.kept)), damaged);
    std::vector<std::string> expected = {"Alpha"};
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(Contents(t_.Path()), expected) << "neither the dated name nor a pending file";
  }
  // A later backup takes the dated name, and leaves the failed ones alone.
  EXPECT_EQ(Run(true, nullptr), "");
  EXPECT_EQ(Contents(t_.Path()),
            (std::vector<std::string>{"Alpha", "Alpha_20261213.zip", "Alpha_20261213.zip.unverified",
                                      "Alpha_20261213.zip.unverified-2"}));
}

// Keep counts only once the archive has read back and taken its name: a failed one lets no older
// archive go. A read-only older archive stays, and the job says so.
TEST_F(VerifiedBackup, KeepingTheNewestWaitsForTheArchiveToReadBack) {
  namespace fs = std::filesystem;
  keep_ = 1;
  const std::string older = t_.Write("Alpha_20250101.zip", "older");
  fs::permissions(test::FsPath(older), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const Damaging damage = [](const std::string& path, platform::File& archive) {
    Damage(path, archive, "Alpha/src/a.txt", false);
  };
  EXPECT_NE(Run(true, damage), "");
  EXPECT_TRUE(job_.Notes().empty());
  EXPECT_EQ(Run(true, nullptr), "");
  ASSERT_EQ(job_.Notes().size(), 1u);
  EXPECT_EQ(job_.Notes()[0].kind, NoteKind::KeptReadOnly);
  EXPECT_EQ(job_.Notes()[0].path, older);
  EXPECT_EQ(test::ReadFile(older), "older");
  // Writable again, so that the folder can go where read-only files cannot be removed.
  fs::permissions(test::FsPath(older), fs::perms::owner_write, fs::perm_options::add);
}

// Damaged once it was written, in its data: only reading back would find it.
TEST_F(VerifiedBackup, WithVerifyOffTheArchiveIsNotReadBack) {
  EXPECT_EQ(Run(false, [](const std::string& path, platform::File& archive) {
              Damage(path, archive, "Alpha/src/a.txt", false);
            }),
            "");
  EXPECT_EQ(job_.Written(), zip_) << "not read back, the damaged archive takes its name";
}

// An encrypted backup reads back with its password, its files encrypted ahead on the workers or
// at their turn; one damaged in an encrypted entry never takes its name.
TEST_F(VerifiedBackup, AnEncryptedArchiveReadsBackWithItsPasswordAndItsDamageIsFound) {
  job_.Password = platform::Secret(std::string("a password"));
  for (const unsigned threads : {2u, 0u}) {
    SCOPED_TRACE(threads);
    job_.CompressThreads = threads;
    EXPECT_EQ(Run(true, nullptr), "");
    TZipArc arc;
    arc.LoadFromStream(std::make_unique<TFileStream>(zip_, platform::OpenMode::Read));
    for (const char* name : {"Alpha/src/a.txt", "Alpha/empty.txt"})
      EXPECT_EQ(arc.Entries()[arc.Entries().IndexOf(name)].CentralRecord.Method, 99) << name;
    arc.Close();
    std::filesystem::remove(test::FsPath(zip_));
  }
  const std::string failure = Run(true, [](const std::string& path, platform::File& archive) {
    Damage(path, archive, "Alpha/src/a.txt", false);
  });
  EXPECT_NE(failure.find("\"Alpha/src/a.txt\" does not read back as written"), std::string::npos) << failure;
  EXPECT_EQ(job_.Written(), "");
}

}  // namespace
}  // namespace fernstow
