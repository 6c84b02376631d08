// Damaged and hostile archives: mutations of a valid archive are opened, listed and added to.
// Each must give "not an archive", the bad-entries flag, an exception with a message, or a
// usable archive; never a crash, a hang, a read outside the data or a runaway allocation (the
// sanitizer build runs this too).
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "CraftedArchives.h"
#include "zip/ZipArc.h"

namespace fernstow {
namespace {

// An archive with folders, a stored and a deflated entry, a comment and an entry with extras.
std::string Seed() {
  auto stream = std::make_unique<TMemoryStream>();
  TZipArc arc;
  arc.CreateZip(*stream);
  arc.LoadFromStream(std::move(stream));
  for (const char* name : {"p/a.txt", "p/q/b.txt", "p/empty"}) {
    TMemoryStream data(std::string(name).ends_with("empty") ? "" : std::string(3000, 'x') + name);
    arc.Entries().AddStream(name, 0x20, data, {2020, 5, 6, 7, 8, 10});
  }
  arc.SetComment({"seed"});
  auto out = std::make_unique<TMemoryStream>();
  arc.Rebuild(*out);
  return out->Bytes();
}

std::string Mutate(std::string bytes, std::mt19937& random) {
  const int kinds = 5;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < edits && !bytes.empty(); ++i) {
    const std::size_t at = random() % bytes.size();
    switch (random() % kinds) {
      case 0: bytes[at] = static_cast<char>(random()); break;
      case 1: bytes.resize(at); break;
      case 2: bytes.insert(at, std::string(1 + random() % 40, static_cast<char>(random()))); break;
      case 3:  // a field made as large as it can be
        for (std::size_t j = at; j < std::min(bytes.size(), at + 2 + random() % 3); ++j) bytes[j] = '\xFF';
        break;
      default: bytes.erase(at, 1 + random() % 16); break;
    }
  }
  return bytes;
}

// The seed as it is, behind ZIP64 end records, and with a local header offset in a ZIP64 field.
TEST(ZipFuzz, MutatedArchivesNeverCrash) {
  const std::string seeds[] = {Seed(), AsZip64(Seed()), WithZip64Field(42, 0)};
  for (const std::string& seed : seeds) {
    TZipArc arc;
    arc.LoadFromStream(std::make_unique<TMemoryStream>(seed));
    ASSERT_TRUE(arc.IsZipFile() && !arc.HasBadEntries()) << "every seed is a sound archive";
  }
  std::mt19937 random(20261212);
  int archives = 0, refused = 0;
  for (int round = 0; round < 9000; ++round) {
    TZipArc arc;
    arc.LoadFromStream(std::make_unique<TMemoryStream>(Mutate(seeds[round % 3], random)));
    if (!arc.IsZipFile()) {
      ++refused;
      continue;
    }
    ++archives;
    (void)arc.FileNames();
    (void)arc.Comment();
    try {
      TMemoryStream data("added after damage");
      arc.Entries().AddStream("p/a.txt", 0x20, data, {2020, 1, 1, 0, 0, 0});
      if (arc.Entries().Count() > 1) arc.Entries().Remove(0);
    } catch (const std::exception& error) {
      EXPECT_STRNE(error.what(), "");
    }
  }
  EXPECT_GT(archives, 300);
  EXPECT_GT(refused, 300);
}

}  // namespace
}  // namespace fernstow
