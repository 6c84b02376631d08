// Reading a finished archive back: what was written passes, stored, deflated, link, folder and
// empty entries alike and past the classic limits; a byte changed anywhere an entry lives is
// found, and the entry named.
#include "zip/VerifyArchive.h"
#include "zip/Crc32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

#include "support/TempFolder.h"
#include "lang/English.h"
#include "zip/Zip64.h"

namespace fernstow {
namespace {

using test::TempFolder;

constexpr platform::DateTime kDate{2026, 12, 13, 8, 30, 0};

// An archive being written in `folder`, left open as a backup's is when it is read back.
class Written {
 public:
  explicit Written(const TempFolder& folder) : path_(folder.Path("t.zip")) {
    {
      TFileStream file(path_, platform::OpenMode::Create);
      arc_.CreateZip(file);
    }
    arc_.ReplaceSameName = false;
    arc_.FolderTime = [] { return kDate; };
    arc_.Open(path_);
  }

  void Add(const std::string& name, const std::string& text) {
    TMemoryStream data(text);
    arc_.Entries().AddStream(name, 0x20, data, kDate);
  }
  // The entry's first byte of data, and of its name in its local header.
  std::uint64_t DataOf(int index) const {
    const TZipArcEntriesEntry entry = arc_.Entries()[index];
    return NameOf(index) + entry.CentralRecord.NameLength + entry.LocalRecord.ExtraLength;
  }
  std::uint64_t NameOf(int index) const { return Wide(arc_.Entries()[index].CentralRecord).offset + kLocalFixedSize; }
  // The entry's name in the central directory.
  std::uint64_t CentralNameOf(int index) const {
    std::uint64_t at = arc_.DirectoryOffset();
    for (int i = 0; i < index; ++i) at += CentralRecordSize(arc_.Entries()[i].CentralRecord);
    return at + kCentralFixedSize;
  }
  void Flip(std::uint64_t at) const {
    std::fstream file(test::FsPath(path_), std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(static_cast<std::streamoff>(at));
    const char byte = static_cast<char>(file.get() ^ 0x20);
    file.seekp(static_cast<std::streamoff>(at));
    file.put(byte);
  }
  void Verify(unsigned threads = 2, const Busy& busy = {}, const platform::Secret& password = {}) const {
    VerifyArchive(path_, arc_.Entries(), threads, busy, password);
  }

  TZipArc arc_;
  std::string path_;
};

// The message of the error that verifying raises; empty when it passes. With a password, on one
// thread, so that the first entry in the order fails first.
std::string Failure(const Written& written, const platform::Secret* password = nullptr) {
  try {
    if (password) written.Verify(1, {}, *password);
    else written.Verify();
  } catch (const EZipError& error) {
    return error.what();
  }
  return "";
}

void Fill(Written& written) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of a source file\n";
  written.Add("p/src/a.txt", text);  // deflated, with a folder entry before it
  written.Add("p/empty.txt", "");
  written.arc_.SetCompressionType(ctNone);
  written.Add("p/stored.txt", "kept as it is");
  written.arc_.Entries().AddLink("p/lnk", {"src/a.txt", kDate});
}

TEST(VerifyArchive, WhatWasWrittenReadsBackOnAnyNumberOfThreads) {
  TempFolder folder;
  Written written(folder);
  Fill(written);
  ASSERT_EQ(written.arc_.Entries().Count(), 6);  // p/, p/src/ and four entries
  EXPECT_EQ(written.arc_.Entries()[5].CentralRecord.Method, 0) << "the link is stored";
  for (const unsigned threads : {0u, 1u, 2u, 8u}) EXPECT_NO_THROW(written.Verify(threads)) << threads;
}

TEST(VerifyArchive, AnArchivePastTheClassicEntryCountReadsBackThroughItsZip64Records) {
  TempFolder folder;
  Written written(folder);
  {
    TZipArc::TBatch batch(written.arc_);
    for (int i = 0; i < 65537; ++i) written.Add("f" + std::to_string(i), i % 1000 ? "" : "some text");
    batch.End();
  }
  EXPECT_NO_THROW(written.Verify());
  written.Flip(written.DataOf(65000));
  EXPECT_NE(Failure(written).find("\"f65000\""), std::string::npos) << Failure(written);
}

// Each damage, on a freshly written archive: the message names what differs.
TEST(VerifyArchive, AByteChangedWhereAnEntryLivesIsFoundAndTheEntryNamed) {
  const struct {
    const char* where;
    std::uint64_t (*at)(const Written&);
    const char* message;
  } cases[] = {
      {"deflated data", [](const Written& w) { return w.DataOf(2) + 100; }, "\"p/src/a.txt\""},
      {"data deflated at level 0", [](const Written& w) { return w.DataOf(4) + 8; },
       "\"p/stored.txt\" does not read back as written: its CRC-32 is"},
      {"a link's target", [](const Written& w) { return w.DataOf(5); },
       "\"p/lnk\" does not read back as written: its CRC-32 is"},
      {"a name in a local header", [](const Written& w) { return w.NameOf(3) + 2; },
       "\"p/empty.txt\" does not read back as written: its local header differs"},
      {"a local header's CRC-32", [](const Written& w) { return w.NameOf(4) - 16; },
       "\"p/stored.txt\" does not read back as written: its local header differs"},
      {"a local signature", [](const Written& w) { return w.NameOf(5) - kLocalFixedSize; },
       "\"p/lnk\" does not read back as written: it has no local header"},
      {"a name in the directory", [](const Written& w) { return w.CentralNameOf(4); },
       "\"p/stored.txt\" does not read back as written: its central record differs"},
      {"the end record's entry count", [](const Written& w) { return w.CentralNameOf(6) - kCentralFixedSize + 8; },
       "The archive's directory"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Written written(folder);
    Fill(written);
    written.Flip(c.at(written));
    const std::string failure = Failure(written);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.where << ": " << failure;
  }
}

// Encrypted entries read back with their password alone: a missing or wrong one fails, and so does
// a byte changed in the salt, the ciphertext, the code, or the local header's encryption field.
TEST(VerifyArchive, EncryptedEntriesReadBackWithTheirPasswordAndTheirDamageIsFound) {
  const platform::Secret password(std::string("pass wörd"));
  const platform::Secret other(std::string("pass word")), none;
  const auto fill = [&](Written& written) {
    written.arc_.SetPassword(password);
    Fill(written);
    ASSERT_EQ(written.arc_.Entries()[2].CentralRecord.Method, 99);
    // The entry records no CRC; the archive keeps the one of the bytes read, to check them back.
    EXPECT_EQ(written.arc_.Entries()[2].CentralRecord.Crc32, 0u);
    std::string text;
    for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + " of a source file\n";
    EXPECT_EQ(written.arc_.Entries()[2].DataCrc, Crc32(0, text.data(), text.size()));
  };
  {
    TempFolder folder;
    Written written(folder);
    fill(written);
    for (const unsigned threads : {0u, 1u, 2u}) EXPECT_NO_THROW(written.Verify(threads, {}, password)) << threads;
  }
  const std::string a = "\"p/src/a.txt\" does not read back as written: ";
  const struct {
    const char* where;
    const platform::Secret* password;
    std::uint64_t (*at)(const Written&);  // the byte changed, if any
    std::string message;
  } cases[] = {
      {"no password", nullptr, nullptr, a + en::kEncryptedNoPassword},
      {"another password", &other, nullptr, a + en::kPasswordRefused},
      {"the verifier", &password, [](const Written& w) { return w.DataOf(2) + 17; }, a + en::kPasswordRefused},
      {"the salt", &password, [](const Written& w) { return w.DataOf(2) + 3; }, a},
      {"the ciphertext", &password, [](const Written& w) { return w.DataOf(2) + 40; }, a},
      {"the code", &password,
       [](const Written& w) { return w.DataOf(2) + Wide(w.arc_.Entries()[2].CentralRecord).compressed - 1; },
       a + en::kCodeDiffers},
      {"the method in the local encryption field", &password, [](const Written& w) { return w.DataOf(2) - 2; },
       a + en::kLocalHeaderDiffers},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    Written written(folder);
    fill(written);
    if (c.at) written.Flip(c.at(written));
    const std::string failure = Failure(written, c.password ? c.password : &none);
    EXPECT_NE(failure.find(c.message), std::string::npos) << c.where << ": " << failure;
  }
}

TEST(VerifyArchive, AnArchiveCutShortOrUnreadableIsNoneOfWhatWasWritten) {
  TempFolder folder;
  Written written(folder);
  Fill(written);
  std::filesystem::resize_file(test::FsPath(written.path_), written.arc_.DirectoryOffset() + 10);
  EXPECT_EQ(Failure(written), "The archive's directory does not read back: no end record leads to it");
}

// Busy comes on the caller's thread at every piece inflated, so that a long entry can be stopped,
// even where zeros deflated a thousandfold make one piece read many mebibytes; what it throws ends
// the reading on every thread and is raised.
TEST(VerifyArchive, BusyComesAtEveryPieceInflatedAndWhatItThrowsEndsTheReading) {
  TempFolder folder;
  Written written(folder);
  const std::string zeros(8 << 20, '\0');  // 32 output buffers of 256 KiB, from one piece read
  for (int i = 0; i < 8; ++i) written.Add("zeros" + std::to_string(i), zeros);
  for (int i = 0; i < 50; ++i) written.Add("f" + std::to_string(i), "a small file");
  std::atomic<int> calls = 0;
  written.Verify(1, [&] { ++calls; });
  // Each piece inflated, and each entry three times: its central record and local header read
  // back with the directory, then the entry checked.
  EXPECT_GE(calls, 8 * 32 + 3 * 58);
  // Enough work that the caller's thread has its share, however late its helpers start.
  for (const unsigned threads : {1u, 2u, 4u}) {
    SCOPED_TRACE(threads);
    calls = 0;
    EXPECT_THROW(written.Verify(threads, [&] {
      if (++calls == 3) throw std::runtime_error("stopped");
    }), std::runtime_error);
    EXPECT_EQ(calls, 3);
  }
}

}  // namespace
}  // namespace fernstow
