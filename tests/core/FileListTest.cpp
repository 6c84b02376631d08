#include "core/FileList.h"

#include <gtest/gtest.h>

namespace fernstow {
namespace {

// A walk's list: "P" holds a.c, the empty "P/e1", "P/n" holding only the empty "P/n/e2", then
// "P/s" holding s.obj, then b.c in "P" again.
FileList Walked() {
  FileList list;
  const auto p = list.AddFolder("/w/P");
  list.Add(p, "a.c", false);
  list.AddFolder("/w/P/e1", p);
  const auto n = list.AddFolder("/w/P/n", p);
  list.AddFolder("/w/P/n/e2", n);
  const auto s = list.AddFolder("/w/P/s", p);
  list.Add(s, "s.obj", false);
  list.Add(p, "b.c", false);
  return list;
}

std::vector<std::pair<std::string, std::size_t>> Empty(const FileList& list) {
  std::vector<std::pair<std::string, std::size_t>> empty;
  for (const auto& folder : list.EmptyFolders()) empty.emplace_back(folder.path, folder.place);
  return empty;
}

TEST(FileList, EmptyFoldersKeepTheirPlaceAmongTheFilesThatStay) {
  struct Case {
    const char* dropped;  // the name that files ending so are dropped by, "" for none
    std::vector<std::pair<std::string, std::size_t>> empty;
  } cases[] = {
      {"", {{"/w/P/e1", 1}, {"/w/P/n", 1}, {"/w/P/n/e2", 1}}},
      {".obj", {{"/w/P/e1", 1}, {"/w/P/n", 1}, {"/w/P/n/e2", 1}, {"/w/P/s", 1}}},  // its files all left out
      {"a.c", {{"/w/P/e1", 0}, {"/w/P/n", 0}, {"/w/P/n/e2", 0}}},
      {".c", {{"/w/P/e1", 0}, {"/w/P/n", 0}, {"/w/P/n/e2", 0}}},
  };
  for (const auto& c : cases) {
    FileList list = Walked();
    const std::string dropped = c.dropped;
    if (!dropped.empty()) list.DropIf([&](const std::string& path) { return path.ends_with(dropped); });
    EXPECT_EQ(Empty(list), c.empty) << c.dropped;
  }
  FileList none;
  none.AddFolder("/w/Q");
  EXPECT_EQ(Empty(none), (std::vector<std::pair<std::string, std::size_t>>{{"/w/Q", 0}}));
}

TEST(FileList, DropLinksIfLeavesFilesOfTheSamePath) {
  FileList list;
  const auto p = list.AddFolder("/w/P");
  list.Add(p, "x", true);
  list.Add(p, "x", false);
  list.Add(p, "y", true);
  list.DropLinksIf([](const std::string& path) { return path.ends_with("x"); });
  ASSERT_EQ(list.Size(), 2u);
  EXPECT_FALSE(list.IsLink(0));
  EXPECT_TRUE(list.Path(1).ends_with("y"));
}

}  // namespace
}  // namespace fernstow
