#include "core/BackupJob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "core/PendingArchive.h"
#include "text/PathText.h"
#include "platform/FileSystem.h"
#include "platform/PathStyle.h"
#include "platform/Text.h"
#include "support/TempFolder.h"
#include "support/ThreadCount.h"
#include "platform/File.h"
#include "support/ArchiveCheck.h"
#include "support/NonRegularFiles.h"
#include "support/Unreadable.h"
#include "zip/Crc32.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

using test::TempFolder;

// Settings with a few rules on: .obj and .pch files, the Ext words bak and log, the Dir word Debug.
TCfg TestCfg() {
  TCfg cfg = DefaultCfg();
  cfg.CBuilder = cfg.CBuilder3 = true;
  cfg.VC = cfg.VC1 = true;
  cfg.User = false;
  cfg.Ext = "bak log";
  cfg.Dir = "Debug";
  return cfg;
}

// Each entry's stored name with the CRC-32 and size it records, and the archive's bad-entries flag.
struct Contents {
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> entries;
  bool bad = false;
};

Contents Read(const std::string& zip) {
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TFileStream>(zip, platform::OpenMode::Read));
  EXPECT_TRUE(arc.IsZipFile()) << zip;
  Contents contents;
  for (int i = 0; i < arc.Entries().Count(); ++i) {
    const auto& r = arc.Entries()[i].CentralRecord;
    contents.entries[arc.Entries()[i].Name()] = {r.Crc32, r.UncompressedSize};
  }
  contents.bad = arc.HasBadEntries();
  return contents;
}

std::vector<std::string> Names(const std::string& zip) {
  std::vector<std::string> names;
  for (const auto& [name, _] : Read(zip).entries) names.push_back(name);
  return names;
}

std::pair<std::uint32_t, std::uint32_t> Expected(const std::string& text) {
  return {text.empty() ? 0 : Crc32(0, text.data(), text.size()), static_cast<std::uint32_t>(text.size())};
}

struct JobRun {
  JobOutcome outcome;
  std::vector<std::string> log;
  std::vector<Skipped> skipped;
};

JobRun Backup(const std::string& zip, const std::vector<std::string>& folders, const TCfg& cfg = TestCfg(),
              JobCarrier carrier = {}, unsigned threads = std::thread::hardware_concurrency()) {
  BackupJob job;
  job.CompressThreads = threads;
  job.SetJob(zip, FolderPart(folders.at(0)), folders, cfg);
  JobRun run;
  const auto log = carrier.addItem;
  carrier.addItem = [&](const std::string& name) {
    run.log.push_back(name);
    if (log) log(name);
  };
  run.outcome = job.Run(carrier);
  run.skipped = job.SkippedItems();
  return run;
}

std::string Native(std::string name) {
  std::replace(name.begin(), name.end(), '/', platform::kSeparator);
  return name;
}

TEST(BackupJob, SetJobDropsOneTrailingSeparator) {
  BackupJob job;
  const std::string sep(1, platform::kSeparator);
  job.SetJob("x.zip", "base" + sep, {"base" + sep + "a"}, TestCfg());
  EXPECT_EQ(job.BaseDir(), "base");
  job.SetJob("x.zip", "base", {"base" + sep + "a"}, TestCfg());
  EXPECT_EQ(job.BaseDir(), "base");
}

TEST(BackupJob, NothingIsDoneWithoutATargetOrAFolder) {
  TempFolder t;
  EXPECT_EQ(Backup("", {t.MakeFolder("A")}).outcome, JobOutcome::NoJob);
  BackupJob job;
  job.SetJob(t.Path("a.zip"), t.Path(), {}, TestCfg());
  EXPECT_EQ(job.Run({}), JobOutcome::NoJob);
  EXPECT_FALSE(platform::LookUp(t.Path("a.zip")));
}

TEST(BackupJob, AnEmptyFolderGivesItsOwnFolderEntry) {
  TempFolder t;
  const std::string zip = t.Path("Empty.zip");
  EXPECT_EQ(Backup(zip, {t.MakeFolder("Empty")}).outcome, JobOutcome::Written);
  EXPECT_EQ(Names(zip), std::vector<std::string>{"Empty/"});
}

// Every folder the walk keeps that holds no stored file has an entry of its own, where the walk
// met it; a folder of a Dir word never has one.
TEST(BackupJob, EmptyFoldersAreStoredAndNoneOfADirWord) {
  TempFolder t;
  t.Write("ED/a.txt", "a");
  t.MakeFolder("ED/empty1");
  t.MakeFolder("ED/nested/empty2");
  t.Write("ED/objs/x.obj", "left out by the rules");  // a folder whose files are all left out is empty
  t.Write("ED/Debug/y.cpp", "a Dir word");
  t.MakeFolder("ED/sub/Debug");
  const std::string zip = t.Path("out.zip");
  Backup(zip, {t.Path("ED")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"ED/", "ED/a.txt", "ED/empty1/", "ED/nested/", "ED/nested/empty2/",
                                                  "ED/objs/", "ED/sub/"}));
  const std::string only = t.Path("only.zip");
  t.MakeFolder("Only/e1/e2");
  t.MakeFolder("Only/e3");
  Backup(only, {t.Path("Only")});
  EXPECT_EQ(Names(only), (std::vector<std::string>{"Only/", "Only/e1/", "Only/e1/e2/", "Only/e3/"}));
}

// A folder's entry comes right before the first entry below it, as the walk met them: each empty
// folder's entry where the walk met it, between the entries of the files before and after it.
TEST(BackupJob, EmptyFoldersTakeTheirPlaceInTheWalk) {
  TempFolder t;
  t.Write("W/a/f.txt", "f");
  t.MakeFolder("W/b");
  t.Write("W/c/g.txt", "g");
  const std::string zip = t.Path("out.zip");
  Backup(zip, {t.Path("W")});
  TZipArc arc;
  arc.Open(zip);
  std::vector<std::string> order;
  for (int i = 0; i < arc.Entries().Count(); ++i) order.push_back(arc.Entries()[i].Name());
  // The system lists a folder in an order of its own: the folders' blocks in any order, each whole.
  std::vector<std::vector<std::string>> blocks = {{"W/a/", "W/a/f.txt"}, {"W/b/"}, {"W/c/", "W/c/g.txt"}};
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order[0], "W/");
  for (std::size_t at = 1; at < order.size();) {
    const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b[0] == order[at]; });
    ASSERT_NE(block, blocks.end()) << order[at];
    EXPECT_EQ(std::vector<std::string>(order.begin() + at, order.begin() + at + block->size()), *block);
    at += block->size();
  }
}

// A selected folder reached through a link that the walk of another selected folder meets is
// stored as a folder, never also as a link of the same name.
TEST(BackupJob, ALinkToASelectedFolderIsStoredOnceAsThatFolder) {
  TempFolder t;
  t.Write("S/sub/x.txt", "x");
  t.Write("Elsewhere/B/b.txt", "b");
  try {
    std::filesystem::create_directory_symlink(test::FsPath(t.Path("S/sub")), test::FsPath(t.Path("S/lnk")));
    std::filesystem::create_directory_symlink(test::FsPath(t.Path("Elsewhere")), test::FsPath(t.Path("S/far")));
  } catch (const std::filesystem::filesystem_error&) {
    GTEST_SKIP() << "this system makes no symbolic links here";
  }
  const std::string zip = t.Path("out.zip");
  Backup(zip, {t.Path("S"), t.Path("S/lnk"), t.Path("S/far/B")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"S/", "S/far/", "S/far/B/", "S/far/B/b.txt", "S/lnk/", "S/lnk/x.txt",
                                                  "S/sub/", "S/sub/x.txt"}));
}

// One archive stores all its names in one encoding, so that a folder and the files in it come
// back as one folder: the ANSI code page while every name fits there, else UTF-8.
TEST(BackupJob, AnArchiveStoresAllItsNamesInOneEncoding) {
  TempFolder t;
  t.Write("K/한글폴더/이름.txt", "korean");
  t.Write("KT/한글폴더/이름.txt", "korean");
  t.Write("KT/한글폴더/ไทย.txt", "thai");
  const bool korean = platform::AnsiCodePage() == 949;
  for (const auto& [folder, flagged] : {std::pair{"K", !korean}, std::pair{"KT", true}}) {
    const std::string zip = t.Path(std::string(folder) + ".zip");
    Backup(zip, {t.Path(folder)});
    TZipArc arc;
    arc.Open(zip);
    ASSERT_GE(arc.Entries().Count(), 3);
    for (int i = 1; i < arc.Entries().Count(); ++i)
      EXPECT_EQ((arc.Entries()[i].CentralRecord.Flags & 0x0800) != 0, flagged) << arc.Entries()[i].Name();
  }
}

TEST(BackupJob, TheRulesDecideWhatGoesIn) {
  TempFolder t;
  const std::map<std::string, bool> files = {
      {"Debug/keep.cpp", true},       // the selected folder itself is named like a Dir word
      {"Debug/.hidden", true},
      {"Debug/src/main.cpp", true},
      {"Debug/src/main.obj", false},  // rule table
      {"Debug/src/STDAFX.PCH", false},
      {"Debug/src/old.bak", false},   // Ext words
      {"Debug/build.log", false},
      {"Debug/src/Debug/x.cpp", false},  // a Dir word below the selected folder, at any depth
      {"Debug/Debug/y.cpp", false},
      {"Debug/empty.txt", true},
      {"Debug/한글 이름.txt", true},
      {"Debug/.fernstowignore", true},  // its rules apply whatever the GitIgnore setting
      {"Debug/src/gen.out", false},
      {"Debug/.gitignore", true},       // git's apply only with it
      {"Debug/git.ign", true},
  };
  for (const auto& [name, _] : files) t.Write(name, name.ends_with("empty.txt") ? "" : "data of " + name);
  t.Write("Debug/.fernstowignore", "*.out\n");
  t.Write("Debug/.gitignore", "*.ign\n");
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("Debug")});
  const Contents got = Read(zip);
  std::vector<std::string> logged;
  for (const auto& [name, kept] : files) {
    EXPECT_EQ(got.entries.count(name), kept ? 1u : 0u) << name;
    if (!kept) continue;
    logged.push_back(Native(name));
    EXPECT_EQ(got.entries.at(name), Expected(test::ReadFile(t.Path(name)))) << name;
  }
  EXPECT_EQ(got.entries.count("Debug/"), 1u);
  EXPECT_EQ(got.entries.count("Debug/src/"), 1u);
  EXPECT_EQ(got.entries.size(), logged.size() + 2);  // the two folder entries are not logged
  std::vector<std::string> log = run.log;
  std::sort(log.begin(), log.end());
  std::sort(logged.begin(), logged.end());
  EXPECT_EQ(log, logged);
}

// An archive never replaces a file: one that has the target's name stays, and the new archive
// takes the next number.
TEST(BackupJob, TheTargetFolderIsMadeAndAnOldArchiveKept) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  const std::string zip = t.Path("new/deeper/A.zip");
  EXPECT_EQ(Backup(zip, {t.Path("A")}).outcome, JobOutcome::Written);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/a.txt"}));
  t.Write("B/b.txt", "b");
  EXPECT_EQ(Backup(zip, {t.Path("B")}).outcome, JobOutcome::Written);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/a.txt"}));
  EXPECT_EQ(Names(t.Path("new/deeper/A-1.zip")), (std::vector<std::string>{"B/", "B/b.txt"}));
}

TEST(BackupJob, ATargetFolderThatCannotBeMadeStopsTheJobBeforeAnythingIsWritten) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  t.Write("blocker", "a file where the folder should be");
  EXPECT_THROW(Backup(t.Path("blocker/A.zip"), {t.Path("A")}), Error);
  EXPECT_EQ(test::ReadFile(t.Path("blocker")), "a file where the folder should be");
}

// Names start at the deepest folder holding every selected folder: the same names as from one
// parent, and folders of one name from different parents (as search results select them) apart.
TEST(BackupJob, NamesStartAtTheDeepestFolderHoldingTheSelection) {
  TempFolder t;
  t.Write("p/one/X/a.txt", "one");
  t.Write("p/two/X/a.txt", "two");
  t.Write("p/two/X/sub/b.txt", "sub");
  t.Write("p/two/Y/c.txt", "why");
  std::string zip = t.Path("out.zip");
  Backup(zip, {t.Path("p/one/X"), t.Path("p/two/X")});
  const Contents got = Read(zip);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"one/", "one/X/", "one/X/a.txt", "two/", "two/X/", "two/X/a.txt",
                                                  "two/X/sub/", "two/X/sub/b.txt"}));
  EXPECT_EQ(got.entries.at("two/X/a.txt"), Expected("two"));
  zip = t.Path("out2.zip");
  Backup(zip, {t.Path("p/two/X"), t.Path("p/two/Y")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"X/", "X/a.txt", "X/sub/", "X/sub/b.txt", "Y/", "Y/c.txt"}));
  // A selected folder inside another selected one is stored once, as part of it.
  zip = t.Path("out3.zip");
  Backup(zip, {t.Path("p/two/X/sub"), t.Path("p/two/X"), t.Path("p/two/X")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"X/", "X/a.txt", "X/sub/", "X/sub/b.txt"}));
}

TEST(BackupJob, LongNamesAreKeptWhole) {
  TempFolder t;
  std::string deep = "Long";
  for (int i = 0; i < 6; ++i) deep += "/" + std::string(50, static_cast<char>('a' + i)) + "_한글";
  const std::string name = deep + "/file_" + std::string(60, 'z') + ".txt";
  t.Write(name, "far down");
  ASSERT_GT(t.Path(name).size(), 300u);
  const std::string zip = t.Path("out.zip");
  Backup(zip, {t.Path("Long")});
  EXPECT_EQ(Read(zip).entries.at(name), Expected("far down"));
}

// Files that are gone, or are no longer regular files, when their turn comes are left out and
// reported; a FIFO put in a file's place is never opened for reading, which would wait forever.
TEST(BackupJob, FilesThatVanishOrChangeKindBeforeTheirTurnAreSkippedOutLoud) {
  TempFolder t;
  t.Write("A/first.txt", "first");
  const std::string doomed = t.Write("B/doomed.txt", "gone soon");
  const std::string changed = t.Write("B/fifo.txt", "soon a FIFO");
  t.Write("B/sub/kept.txt", "kept");
  JobCarrier carrier;
  carrier.addItem = [&](const std::string& name) {
    if (name != Native("A/first.txt")) return;
    platform::RemoveFile(doomed);
    platform::RemoveFile(changed);
    if (!test::MakeFifo(changed)) t.MakeFolder("B/fifo.txt");  // where there are no FIFOs, a folder
  };
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("A"), t.Path("B")}, TestCfg(), carrier, 0);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/first.txt", "B/", "B/sub/", "B/sub/kept.txt"}));
  EXPECT_EQ(run.log.size(), 2u);
  ASSERT_EQ(run.skipped.size(), 2u);
  std::map<std::string, SkipReason> skipped;
  for (const Skipped& s : run.skipped) skipped[s.path] = s.reason;
  EXPECT_EQ(skipped.at(doomed), SkipReason::Vanished);
  EXPECT_EQ(skipped.at(changed), SkipReason::NotAFile);
}

// The files of a folder, sorted.
std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(test::FsPath(folder))) names.push_back(test::Utf8(e.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

// A file held by another program, or without permission, is left out and reported; the files
// after it are still stored.
TEST(BackupJob, AnUnreadableFileIsSkippedOutLoudAndTheRestStored) {
  TempFolder t;
  t.Write("A/first.txt", "first");
  t.Write("B/sub/later.txt", "later");
  test::Unreadable held(t.Path("B/held.txt"));
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("A"), t.Path("B")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/first.txt", "B/", "B/sub/", "B/sub/later.txt"}));
  EXPECT_FALSE(Read(zip).bad);
  ASSERT_EQ(run.skipped.size(), 1u);
  EXPECT_EQ(run.skipped[0].path, t.Path("B/held.txt"));
  EXPECT_EQ(run.skipped[0].reason, SkipReason::Unreadable);
  EXPECT_NE(run.skipped[0].detail.find("held.txt"), std::string::npos);
  EXPECT_EQ(FolderContents(t.Path()), (std::vector<std::string>{"A", "B", "out.zip"}));
}

// An archive written into a selected folder holds neither itself nor its pending file.
TEST(BackupJob, AnArchiveWrittenInsideTheSelectionDoesNotHoldItself) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  const std::string zip = t.Path("A/A_20261212.zip");
  Backup(zip, {t.Path("A")});
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/a.txt"}));
}

// Nothing of a backup's own is stored: neither this archive nor any temporary archive. One that
// no backup holds is removed, and said to be; one that another backup is writing stays.
TEST(BackupJob, NoTemporaryArchiveIsStoredAndAStaleOneIsRemoved) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  const std::string stale = t.Write("A/bk/.fernstow-0000aaaa.part", "left by a killed backup");
  const PendingArchive live(t.Path("A/bk/Other.zip"), PendingArchive::Readers::AsUsual);
  t.Write("A/.fernstow-0000bbbb.part", "inside the project, away from the target");
  const std::string zip = t.Path("A/bk/A_20261212.zip");
  BackupJob job;
  job.SetJob(zip, t.Path(), {t.Path("A")}, TestCfg());
  EXPECT_EQ(job.Run({}), JobOutcome::Written);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/a.txt", "A/bk/"}));  // the folder, empty
  ASSERT_EQ(job.Notes().size(), 1u);
  EXPECT_EQ(job.Notes()[0].kind, NoteKind::RemovedStaleTemporary);
  EXPECT_EQ(job.Notes()[0].path, stale);
  EXPECT_FALSE(platform::LookUp(stale));
  EXPECT_TRUE(platform::LookUp(live.Path()));
  EXPECT_TRUE(platform::LookUp(t.Path("A/.fernstow-0000bbbb.part")));  // not in the target's folder
}

// A job whose target cannot be named on its file system says so before it reads a file, and
// writes nothing; one whose name fits with room for a number is made.
TEST(BackupJob, ATargetNameTooLongIsRefusedBeforeAnythingIsWritten) {
  TempFolder t;
  const std::string project(240, 'p');
  t.Write(project + "/a.txt", "a");
  EXPECT_EQ(Backup(t.Path(project + "_20261212.zip"), {t.Path(project)}).outcome, JobOutcome::Written);
  EXPECT_EQ(Backup(t.Path(project + "_20261212.zip"), {t.Path(project)}).outcome, JobOutcome::Written);
  EXPECT_EQ(Names(t.Path(project + "_20261212-1.zip")), (std::vector<std::string>{project + "/", project + "/a.txt"}));
  const std::string longer(242, 'q');
  t.Write(longer + "/a.txt", "a");
  int taken = 0;
  JobCarrier carrier;
  carrier.breathe = [&](const JobProgress& progress) { taken += static_cast<int>(progress.taken); };
  EXPECT_THROW(Backup(t.Path("bk/" + longer + "_20261212.zip"), {t.Path(longer)}, TestCfg(), carrier), Error);
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(FolderContents(t.Path()), (std::vector<std::string>{project, project + "_20261212-1.zip",
                                                                project + "_20261212.zip", longer}));
}

// An archive into the last free number of a taken name says which name it took.
TEST(BackupJob, AnArchiveThatTookTheNextNameSaysSo) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  t.Write("A.zip", "another archive");
  BackupJob job;
  job.SetJob(t.Path("A.zip"), t.Path(), {t.Path("A")}, TestCfg());
  job.Run({});
  EXPECT_EQ(job.Written(), t.Path("A-1.zip"));
  ASSERT_EQ(job.Notes().size(), 1u);
  EXPECT_EQ(job.Notes()[0].kind, NoteKind::TookNextName);
  EXPECT_EQ(job.Notes()[0].path, t.Path("A-1.zip"));
}

// Nothing is written, and no file of the target's name replaced, for a job that cannot run.
TEST(BackupJob, AMissingBaseFolderIsAnErrorBeforeAnythingIsWritten) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  t.Write("out.zip", "an older archive");
  BackupJob job;
  job.SetJob(t.Path("out.zip"), t.Path("no such base"), {t.Path("A")}, TestCfg());
  EXPECT_ANY_THROW(job.Run({}));
  EXPECT_EQ(test::ReadFile(t.Path("out.zip")), "an older archive");
  EXPECT_EQ(FolderContents(t.Path()), (std::vector<std::string>{"A", "out.zip"}));
}

// A carrier that stops the job (the command line on Ctrl-C) leaves no archive and no pending file.
TEST(BackupJob, AStoppedJobLeavesNothing) {
  TempFolder t;
  for (int i = 0; i < 20; ++i) t.Write("A/f" + std::to_string(i), "data");
  JobCarrier carrier;
  carrier.addItem = [](const std::string&) { throw JobCancelled(); };
  EXPECT_THROW(Backup(t.Path("out.zip"), {t.Path("A")}, TestCfg(), carrier), JobCancelled);
  EXPECT_EQ(FolderContents(t.Path()), (std::vector<std::string>{"A"}));
}

// Text that deflate shrinks severalfold, so that compressing it takes a while and reports often.
std::string SourceText(std::size_t size) {
  static const char* const kWords[] = {"int ", "return ", "static ", "const ", "void ", "entry ", "(", ") ", ";\n"};
  std::string text;
  for (std::uint32_t x = 7; text.size() < size;) text += kWords[((x = x * 1103515245 + 12345) >> 16) % std::size(kWords)];
  text.resize(size);
  return text;
}

// A project with small files, compressed ahead on other threads, and a big one whose blocks are,
// beside an archive of an earlier backup.
struct StoppedProject {
  TempFolder t;
  const std::string earlier = t.Write("A_20261201.zip", "an earlier archive");
  StoppedProject() {
    for (int i = 0; i < 40; ++i) t.Write("A/src/f" + std::to_string(i) + ".cpp", SourceText(3000 + 97 * i));
    t.Write("A/big.dat", SourceText(12 << 20));
  }
  // Nothing was left, and the earlier archive is as it was.
  void ExpectNothingLeft() const {
    EXPECT_EQ(FolderContents(t.Path()), (std::vector<std::string>{"A", "A_20261201.zip"}));
    EXPECT_EQ(test::ReadFile(earlier), "an earlier archive");
  }
};

// Stopped while the big file's blocks are deflated on other threads, the job ends there: it
// leaves nothing, and no thread of its own outlives it.
TEST(BackupJob, AStopInTheMiddleOfABigFileEndsTheJobThereAndLeavesNothing) {
  StoppedProject p;
  TCfg cfg = TestCfg();
  cfg.Verify = true;
  Backup(p.t.Path("warm.zip"), {p.t.Path("A")}, cfg, {}, 2);  // the system's own threads, made once
  std::filesystem::remove(test::FsPath(p.t.Path("warm.zip")));
  const std::size_t threads = test::ThreadCount();
  JobProgress stoppedAt;
  JobCarrier carrier;
  carrier.breathe = [&](const JobProgress& progress) {
    if (progress.current != Native("A/big.dat") || progress.currentDone == 0) return;
    stoppedAt = progress;
    throw JobCancelled();
  };
  EXPECT_THROW(Backup(p.t.Path("A_20261212.zip"), {p.t.Path("A")}, cfg, carrier, 2), JobCancelled);
  EXPECT_LT(stoppedAt.currentDone, stoppedAt.currentTotal);
  p.ExpectNothingLeft();
  EXPECT_TRUE(test::ThreadsComeDownTo(threads)) << test::ThreadCount() << " threads, " << threads << " before";
}

// Stopped while the archive is read back, the job leaves nothing either: the archive is neither
// kept nor taken for one that failed to read back.
TEST(BackupJob, AStopWhileTheArchiveIsReadBackLeavesNothing) {
  StoppedProject p;
  TCfg cfg = TestCfg();
  cfg.Verify = true;
  BackupJob job;
  job.CompressThreads = 2;
  job.SetJob(p.t.Path("A_20261212.zip"), p.t.Path(), {p.t.Path("A")}, cfg);
  bool written = false;
  job.WhenWritten = [&](const std::string&, platform::File&) { written = true; };
  JobCarrier carrier;
  carrier.breathe = [&](const JobProgress&) {
    if (written) throw JobCancelled();
  };
  EXPECT_THROW(job.Run(carrier), JobCancelled);
  EXPECT_TRUE(written);
  EXPECT_EQ(job.Written(), "");
  p.ExpectNothingLeft();
}

// Random bytes, so that the deflate output passes 64 KiB and compression reports progress.
std::string Noise(std::size_t size, std::uint32_t seed) {
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
  return data;
}

TEST(BackupJob, TheUserInterfaceBreathesOnEveryProgressReport) {
  TempFolder t;
  t.Write("A/noise.bin", Noise(400000, 1));
  int breaths = 0;
  JobCarrier carrier;
  carrier.breathe = [&](const JobProgress& p) {
    if (p.currentTotal == 0) return;  // a breath that time gave before the file's first progress: on a busy machine
    ++breaths;
    EXPECT_EQ(p.current, Native("A/noise.bin"));
    EXPECT_EQ(p.currentTotal, 400000);
  };
  Backup(t.Path("out.zip"), {t.Path("A")}, TestCfg(), carrier);
  EXPECT_GE(breaths, 6);
}

// A file that shrinks or grows while it is read: its size at opening, the number of threads
// compressing ahead, and its size once changed, at the first progress of its reading.
struct ChangeWhileRead {
  const char* what;
  std::size_t size;
  unsigned threads;
  std::size_t resized;
};

// Backs up a folder holding a file changed as `c` says, and checks what was stored and said.
void CheckChangeWhileRead(const ChangeWhileRead& c) {
  TempFolder t;
  const std::string original = Noise(c.size, 7);
  const std::string path = t.Write("A/changing.bin", original);
  t.Write("A/still.txt", "still");
  BackupJob job;
  job.CompressThreads = c.threads;
  std::atomic<bool> changed = false;
  job.WhileReading = [&](const std::string& reading) {
    if (reading != path || changed.exchange(true)) return;
    if (c.resized < c.size) std::filesystem::resize_file(test::FsPath(path), c.resized);
    else std::ofstream(test::FsPath(path), std::ios::binary | std::ios::app) << Noise(c.resized - c.size, 8);
  };
  const std::string zip = t.Path("out.zip");
  job.SetJob(zip, t.Path(), {t.Path("A")}, TestCfg());
  job.Run({});
  ASSERT_TRUE(changed);
  ASSERT_EQ(job.SkippedItems().size(), 1u);
  EXPECT_EQ(job.SkippedItems()[0].path, path);
  EXPECT_EQ(job.SkippedItems()[0].reason, SkipReason::ChangedWhileRead);
  // What was read: all of the bytes that were there, and never past the size at opening.
  const std::string stored = test::EntryData(test::ReadFile(zip)).at("A/changing.bin");
  EXPECT_GE(stored.size(), std::min(c.size, c.resized));
  EXPECT_LE(stored.size(), c.size);
  EXPECT_TRUE(stored == original.substr(0, stored.size()));
  EXPECT_EQ(Read(zip).entries.at("A/changing.bin"), Expected(stored));
  EXPECT_EQ(job.Progress().bytesRead, stored.size() + 5);
}

// Where the job stands counts each listed file once, those the rules leave out included.
TEST(BackupJob, EveryListedFileIsTakenOnce) {
  TempFolder t;
  t.Write("A/kept.txt", "kept");
  t.Write("A/left.obj", "left out by the rules");
  t.Write("A/also.bak", "left out by the Ext words");
  BackupJob job;
  job.SetJob(t.Path("out.zip"), t.Path(), {t.Path("A")}, TestCfg());
  job.Run({});
  EXPECT_EQ(job.Progress().listed, 3u);
  EXPECT_EQ(job.Progress().taken, 3u);
}

// Such a file is stored as far as it was read, with the CRC and sizes of what was stored, and
// reported; so by both ways of reading a file: ahead on a worker (small files), and at its turn,
// whole or deflated in blocks (large files).
TEST(BackupJob, AFileThatChangesWhileItIsReadIsStoredAsReadAndReported) {
  const ChangeWhileRead cases[] = {
      {"read ahead, shrunk", 400000, 2, 1000},
      {"read ahead, grown", 400000, 2, 500000},
      {"read at its turn, shrunk", 3 << 20, 0, 3 << 19},
      {"read at its turn, grown", 3 << 20, 0, 4 << 20},
      {"deflated in blocks, shrunk", 10 << 20, 0, 9 << 20},
      {"deflated in blocks, grown", 10 << 20, 0, 11 << 20},
  };
  for (const ChangeWhileRead& c : cases) {
    SCOPED_TRACE(c.what);
    CheckChangeWhileRead(c);
  }
}

TEST(BackupJob, AJobNestedInAnotherJobsBreathReadsItsOwnFiles) {
  TempFolder t;
  const std::string outerNoise = Noise(400000, 1);
  t.Write("outer/Same/noise.bin", outerNoise);
  t.Write("outer/Same/outer.txt", "outer");
  t.Write("inner/Same/noise.bin", "inner noise");
  t.Write("inner/Same/inner.txt", "inner");
  bool nested = false;
  JobCarrier carrier;
  carrier.breathe = [&](const JobProgress&) {
    if (std::exchange(nested, true)) return;
    Backup(t.Path("inner.zip"), {t.Path("inner/Same")});
  };
  Backup(t.Path("outer.zip"), {t.Path("outer/Same")}, TestCfg(), carrier);
  ASSERT_TRUE(nested);
  const Contents outer = Read(t.Path("outer.zip")), inner = Read(t.Path("inner.zip"));
  EXPECT_EQ(outer.entries.at("Same/noise.bin"), Expected(outerNoise));
  EXPECT_EQ(outer.entries.at("Same/outer.txt"), Expected("outer"));
  EXPECT_EQ(outer.entries.count("Same/inner.txt"), 0u);
  EXPECT_EQ(inner.entries.at("Same/noise.bin"), Expected("inner noise"));
  EXPECT_EQ(inner.entries.size(), 3u);
}

TEST(BackupJob, TwoJobsOnTwoThreadsEachHoldExactlyTheirOwnFiles) {
  TempFolder t;
  for (const std::string side : {"left", "right"})
    for (int i = 0; i < 200; ++i) t.Write(side + "/P/f" + std::to_string(i) + ".txt", side + std::to_string(i));
  std::thread left([&] { Backup(t.Path("left.zip"), {t.Path("left/P")}); });
  std::thread right([&] { Backup(t.Path("right.zip"), {t.Path("right/P")}); });
  left.join();
  right.join();
  for (const std::string side : {"left", "right"}) {
    const Contents got = Read(t.Path(side + ".zip"));
    EXPECT_EQ(got.entries.size(), 201u);
    for (int i = 0; i < 200; ++i)
      EXPECT_EQ(got.entries.at("P/f" + std::to_string(i) + ".txt"), Expected(side + std::to_string(i)));
  }
}

// Each entry's stored name with its local record's bytes and data: folder entries, whose time is
// the moment of writing, are left out.
std::map<std::string, std::string> StoredData(const std::string& zip) {
  TZipArc arc;
  arc.LoadFromStream(std::make_unique<TFileStream>(zip, platform::OpenMode::Read));
  const std::string bytes = test::ReadFile(zip);
  std::map<std::string, std::string> data;
  for (int i = 0; i < arc.Entries().Count(); ++i) {
    const auto& r = arc.Entries()[i].CentralRecord;
    if (!arc.Entries()[i].IsFolder) data[arc.Entries()[i].Name()] = bytes.substr(r.LocalHeaderOffset, LocalRecordSize(arc.Entries()[i]));
  }
  return data;
}

TEST(BackupJob, CompressingAheadOnOtherThreadsWritesTheSameEntries) {
  TempFolder t;
  for (int i = 0; i < 300; ++i) t.Write("P/d" + std::to_string(i % 7) + "/f" + std::to_string(i), Noise(i * 37, i));
  t.Write("P/big.bin", Noise(1500000, 9) + std::string(600000, 'x'));
  std::map<std::string, std::string> stored[2];
  for (const unsigned threads : {0u, 3u}) {
    BackupJob job;
    job.CompressThreads = threads;
    const std::string zip = t.Path("out" + std::to_string(threads) + ".zip");
    job.SetJob(zip, t.Path(), {t.Path("P")}, TestCfg());
    job.Run({});
    stored[threads > 0] = StoredData(zip);
  }
  EXPECT_EQ(stored[0].size(), 301u);
  EXPECT_TRUE(stored[0] == stored[1]);
}

// Links to folders and links to nothing are never followed: archives that can say so keep them as
// links (Unix link mode, the target as stored data); elsewhere they are skipped and reported.
// Links to files store their target's content.
TEST(BackupJob, FolderLinksAreNotEnteredAndFileLinksStoreTheirTarget) {
  TempFolder t;
  t.Write("A/real/data.txt", "data");
  const std::string loop = t.Path("A/real/loop"), dangling = t.Path("A/dangling");
  try {
    std::filesystem::create_directory_symlink(test::FsPath(t.Path("A")), test::FsPath(loop));
    std::filesystem::create_symlink(test::FsPath(t.Path("A/real/data.txt")), test::FsPath(t.Path("A/link.txt")));
    std::filesystem::create_symlink(test::FsPath("no such file"), test::FsPath(dangling));
  } catch (const std::filesystem::filesystem_error&) {
    GTEST_SKIP() << "this system makes no symbolic links here";
  }
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("A")});
  const Contents got = Read(zip);
  EXPECT_EQ(got.entries.at("A/link.txt"), Expected("data"));
  if (!platform::kArchivesHoldUnixModes) {
    EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/link.txt", "A/real/", "A/real/data.txt"}));
    ASSERT_EQ(run.skipped.size(), 2u);
    return;
  }
  EXPECT_TRUE(run.skipped.empty());
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/dangling", "A/link.txt", "A/real/", "A/real/data.txt",
                                                  "A/real/loop"}));
  EXPECT_EQ(got.entries.at("A/dangling"), Expected("no such file"));
  EXPECT_EQ(got.entries.at("A/real/loop"), Expected(t.Path("A")));
  TZipArc arc;
  arc.Open(zip);
  const int index = arc.Entries().IndexOf("A/real/loop");
  EXPECT_EQ(arc.Entries()[index].CentralRecord.ExternalAttributes >> 16, 0120777u);
  EXPECT_EQ(arc.Entries()[index].CentralRecord.Method, 0);
}

// FIFOs, sockets and devices are never opened (a FIFO would wait for a writer forever); they are
// skipped and reported, and the job completes.
TEST(BackupJob, NonRegularFilesAreSkippedOutLoudAndNeverRead) {
  TempFolder t;
  t.Write("A/keep.txt", "kept");
  if (!test::MakeFifo(t.Path("A/fifo")) || !test::MakeSocket(t.Path("A/socket")))
    GTEST_SKIP() << "this system has no FIFOs or sockets";
  const bool device = test::MakeDevice(t.Path("A/null"));
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("A")});
  EXPECT_EQ(run.outcome, JobOutcome::Written);
  EXPECT_EQ(Names(zip), (std::vector<std::string>{"A/", "A/keep.txt"}));
  std::map<std::string, SkipReason> skipped;
  for (const Skipped& s : run.skipped) skipped[s.path] = s.reason;
  std::map<std::string, SkipReason> expected = {{t.Path("A/fifo"), SkipReason::Fifo},
                                                {t.Path("A/socket"), SkipReason::Socket}};
  if (device) expected[t.Path("A/null")] = SkipReason::Device;
  EXPECT_EQ(skipped, expected);
}

// Both jobs wait here until each has begun. A mutex and a condition variable, not std::latch: under
// Wine, with the machine loaded, both jobs were once found waiting at the latch with no CPU, and
// the latch's atomic wait is the one part of this test that its own code cannot vouch for.
class Rendezvous {
 public:
  explicit Rendezvous(int parties) : left_(parties) {}
  void ArriveAndWait() {
    std::unique_lock lock(mutex_);
    Arrive();
    arrived_.wait(lock, [this] { return left_ <= 0; });
  }
  void CountDown() {
    const std::lock_guard lock(mutex_);
    Arrive();
  }

 private:
  void Arrive() {
    if (--left_ == 0) arrived_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable arrived_;
  int left_;
};

// Five backups of one folder begun at once under one free name, twenty times: each writes its
// own file, and each that finishes after another takes the next number instead of replacing that
// one's archive. Nothing is left over.
TEST(BackupJob, SimultaneousBackupsOfOneFolderEachKeepACompleteArchive) {
  constexpr int kJobs = 5;
  TempFolder t;
  for (int i = 0; i < 40; ++i) t.Write("P/d" + std::to_string(i % 4) + "/f" + std::to_string(i), Noise(3000 + i, i));
  std::vector<std::string> expected = {"P"};
  for (int round = 0; round < 20; ++round) {
    const std::string name = "P_" + std::to_string(100 + round);
    Rendezvous begun(kJobs);  // no job finishes before all have begun
    const auto job = [&] {
      // A job that ends before its first file still arrives, so that the others never wait forever.
      struct Arrival {
        Rendezvous& rendezvous;
        bool arrived = false;
        void Now() {
          if (!std::exchange(arrived, true)) rendezvous.ArriveAndWait();
        }
        ~Arrival() {
          if (!arrived) rendezvous.CountDown();
        }
      } arrival{begun};
      JobCarrier carrier;
      carrier.addItem = [&](const std::string&) { arrival.Now(); };
      EXPECT_NO_THROW(Backup(t.Path(name + ".zip"), {t.Path("P")}, TestCfg(), carrier));
    };
    std::vector<std::thread> jobs;
    for (int j = 0; j < kJobs; ++j) jobs.emplace_back(job);
    for (std::thread& one : jobs) one.join();
    for (int j = 0; j < kJobs; ++j) {
      const std::string zip = name + (j == 0 ? "" : "-" + std::to_string(j)) + ".zip";
      EXPECT_EQ(test::EntryData(test::ReadFile(t.Path(zip))).size(), 45u) << zip;  // 40 files, 5 folders
      expected.push_back(zip);
    }
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FolderContents(t.Path()), expected);
}

// A selected folder that the walk of another selected folder would not reach, behind a link or a
// Dir word, is walked on its own.
TEST(BackupJob, ANestedSelectionIsWalkedOnItsOwnWhereTheOuterWalkWouldNotReachIt) {
  TempFolder t;
  t.Write("A/plain/in.txt", "reached");
  t.Write("A/Debug/Wanted/w.txt", "wanted");  // Debug is a Dir word
  t.Write("Elsewhere/B/b.txt", "behind a link");
  bool linked = true;
  try {
    std::filesystem::create_directory_symlink(test::FsPath(t.Path("Elsewhere")), test::FsPath(t.Path("A/lnk")));
  } catch (const std::filesystem::filesystem_error&) {
    linked = false;
  }
  std::vector<std::string> selection = {t.Path("A"), t.Path("A/plain"), t.Path("A/Debug/Wanted")};
  if (linked) selection.push_back(t.Path("A/lnk/B"));
  const std::string zip = t.Path("out.zip");
  Backup(zip, selection);
  const auto data = test::EntryData(test::ReadFile(zip));
  EXPECT_EQ(data.count("A/plain/in.txt"), 1u);  // once: the nested selection is part of A
  EXPECT_EQ(data.at("A/Debug/Wanted/w.txt"), "wanted");
  if (linked) {
    EXPECT_EQ(data.at("A/lnk/B/b.txt"), "behind a link");
  }
}

// Paths longer than the system's limit for one call are walked and stored whole.
TEST(BackupJob, TreesDeeperThanThePathLimitAreStoredWhole) {
  if (platform::kHasDrives) GTEST_SKIP() << "Windows paths reach 32,767 characters through the \\\\?\\ form";
  TempFolder t;
  std::string name = "Deep";
  while (name.size() < 5000) name += "/" + std::string(200, static_cast<char>('a' + name.size() % 26));
  name += "/bottom.txt";
  ASSERT_TRUE(platform::CreateFolders(t.Path(FolderPart(name).substr(0, FolderPart(name).size() - 1))));
  {
    platform::File file(t.Path(name), platform::OpenMode::Create);
    file.Write("far down", 8);
  }
  const std::string zip = t.Path("out.zip");
  const JobRun run = Backup(zip, {t.Path("Deep")});
  EXPECT_TRUE(run.skipped.empty());
  EXPECT_EQ(test::EntryData(test::ReadFile(zip)).at(name), "far down");
  // The standard library cannot remove what lies past the limit; the system's own tool can.
  EXPECT_EQ(std::system(("rm -rf '" + t.Path("Deep") + "'").c_str()), 0);
}

// A backup folder that was not there is made, and the user hears of it: a backup drive that is
// not mounted would otherwise become a new folder on another disk unnoticed.
TEST(BackupJob, AMadeTargetFolderIsNotedOnce) {
  TempFolder t;
  t.Write("A/a.txt", "a");
  const std::string folder = t.Path("absent/deeper");
  BackupJob job;
  job.SetJob(JoinPath(folder, "A.zip"), FolderPart(t.Path("A")), {t.Path("A")}, TestCfg());
  ASSERT_EQ(job.Run({}), JobOutcome::Written);
  ASSERT_EQ(job.Notes().size(), 1u);
  EXPECT_EQ(job.Notes()[0].kind, NoteKind::MadeBackupFolder);
  EXPECT_EQ(job.Notes()[0].path, folder);
  job.SetJob(JoinPath(folder, "A-1.zip"), FolderPart(t.Path("A")), {t.Path("A")}, TestCfg());
  ASSERT_EQ(job.Run({}), JobOutcome::Written);
  EXPECT_TRUE(job.Notes().empty());  // there now
}

}  // namespace
}  // namespace fernstow
