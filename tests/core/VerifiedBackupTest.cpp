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

// Flips one byte of the entry stored under `entry` in the archive at `path`: the first of its
// name in its local header, or one of its data.
void Damage(const std::string& path, const std::string& entry, bool inName) {
  std::uint64_t at = 0;
  {
    TZipArc arc;
    arc.LoadFromStream(std::make_unique<TFileStream>(path, platform::OpenMode::Read));
    const TZipArcEntriesEntry found = arc.Entries()[arc.Entries().IndexOf(entry)];
    at = Wide(found.CentralRecord).offset + kLocalFixedSize;
    if (!inName) at += found.LocalRecord.NameLength + found.LocalRecord.ExtraLength + 10;
  }
  std::fstream file(test::FsPath(path), std::ios::in | std::ios::out | std::ios::binary);
  file.seekg(static_cast<std::streamoff>(at));
  const char byte = static_cast<char>(file.get() ^ 0x01);
  file.seekp(static_cast<std::streamoff>(at));
  file.put(byte);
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
  std::string Run(bool verify, const std::function<void(const std::string&)>& damage) {
    TCfg cfg = DefaultCfg();
    cfg.Verify = verify;
    job_.SetJob(zip_, t_.Path(), {t_.Path("Alpha")}, cfg);
    job_.BeforeVerifying = [&](const std::string& path) {
      ++readBack_;
      EXPECT_NE(path, zip_) << "read back before it takes its name";
      if (damage) damage(path);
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
  int readBack_ = 0;
};

TEST_F(VerifiedBackup, AnArchiveThatReadsBackAsWrittenTakesItsName) {
  EXPECT_EQ(Run(true, nullptr), "");
  EXPECT_EQ(readBack_, 1);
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
    const std::string failure = Run(true, [&](const std::string& path) {
      Damage(path, "Alpha/src/a.txt", c.inName);
      damaged = test::ReadFile(path);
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

TEST_F(VerifiedBackup, WithVerifyOffTheArchiveIsNotReadBack) {
  // Damaged in the file being written (the one beside the folder) as soon as the entry is
  // stored: only reading back would find it.
  JobCarrier carrier;
  carrier.addItem = [&](const std::string& name) {
    if (!name.ends_with("a.txt")) return;
    for (const std::string& file : Contents(t_.Path()))
      if (file != "Alpha" && !file.ends_with(kUnverifiedSuffix)) Damage(t_.Path(file), "Alpha/src/a.txt", false);
  };
  TCfg cfg = DefaultCfg();
  for (const bool verify : {true, false}) {
    SCOPED_TRACE(verify ? "Verify=1" : "Verify=0");
    cfg.Verify = verify;
    BackupJob job;
    job.SetJob(zip_, t_.Path(), {t_.Path("Alpha")}, cfg);
    if (verify) {
      EXPECT_THROW(job.Run(carrier), Error);
      EXPECT_FALSE(platform::LookUp(zip_));
    } else {
      EXPECT_EQ(job.Run(carrier), JobOutcome::Written);
      EXPECT_EQ(job.Written(), zip_);
    }
  }
  EXPECT_EQ(Run(false, nullptr), "");
  EXPECT_EQ(readBack_, 0);
}

}  // namespace
}  // namespace fernstow
