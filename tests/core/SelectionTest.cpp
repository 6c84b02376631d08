#include "core/Selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platform/PathStyle.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::ScopedEnv;
using test::TempFolder;

// Settings whose own rules leave nothing out, so that the ignore files alone decide.
TCfg NoRules(bool gitIgnore) {
  TCfg cfg;
  cfg.GitIgnore = gitIgnore;
  return cfg;
}

// A home of its own, so that the user's real git configuration plays no part.
struct Home {
  TempFolder folder;
  ScopedEnv home{"HOME", folder.Path()}, profile{"USERPROFILE", folder.Path()};
  ScopedEnv xdg{"XDG_CONFIG_HOME", folder.Path(".config")};
};

struct Found {
  std::set<std::string> stored;                // files and empty folders ("x/"), from `root` with '/'
  std::map<std::string, std::string> leftOut;  // from `root` with '/', to the rule
};

std::string Relative(const std::string& path, const TempFolder& root) {
  std::string relative = path.substr(root.Path().size() + 1);
  std::replace(relative.begin(), relative.end(), platform::kSeparator, '/');
  return relative;
}

Found SelectIn(const TempFolder& root, const std::vector<std::string>& folders, const TCfg& cfg) {
  Found found;
  std::vector<std::string> full;
  for (const std::string& folder : folders) full.push_back(root.Path(folder));
  Breather breather([] {});
  const auto hear = [&](const std::string& path, bool isFolder, const std::string& rule) {
    found.leftOut[Relative(path, root) + (isFolder ? "/" : "")] = rule;
  };
  const Selection selection = Select(full, cfg, breather, [](const std::string&) { return false; }, hear);
  selection.InOrder([&](std::size_t i) { found.stored.insert(Relative(selection.files.Path(i), root)); },
                    [&](const FileList::Folder& folder) { found.stored.insert(Relative(folder.path, root) + "/"); });
  return found;
}

// A repository as git lays one out, as far as ignoring goes.
void MakeRepository(const TempFolder& root, const std::string& at, const std::string& exclude = "") {
  root.Write(at + "/.git/HEAD", "ref: refs/heads/main\n");
  root.MakeFolder(at + "/.git/objects");
  root.MakeFolder(at + "/.git/refs");
  root.Write(at + "/.git/info/exclude", exclude);
}

TEST(Selection, GitRulesFromTheRootDownAndAboveTheSelectionTheRepositorysAndTheUsers) {
  Home home;
  home.folder.Write(".gitconfig", "\xEF\xBB\xBF[user]\n\tname = x\n[core \"sub\"]\n\texcludesFile = /nowhere\n"
                                  "[Core] ExcludesFile = \"~/global ignore\"  # this one\n");
  home.folder.Write(".config/git/config", "[core]\n\texcludesFile = /replaced/by/the/later/file\n");
  home.folder.Write("global ignore", "*.swp\n");
  TempFolder root;
  MakeRepository(root, "repo", "secret.txt\n");
  root.Write("repo/.gitignore", "# build output\n*.o\nout/\n!keep.o\n");
  root.Write("repo/app/.gitignore", "!app.o\n\\#literal\n");
  root.Write("repo/app/.fernstowignore", "notes/\n!shown.swp\n");
  for (const char* file : {"a.c", "a.o", "keep.o", "app.o", "#literal", "secret.txt", "x.swp", "shown.swp",
                           "out/o.c", "notes/n.txt", "src/s.o"})
    root.Write(std::string("repo/app/") + file);
  root.Write("repo/app/.git-not/x.o");
  const Found found = SelectIn(root, {"repo/app"}, NoRules(true));
  EXPECT_EQ(found.stored, (std::set<std::string>{"repo/app/.gitignore", "repo/app/.fernstowignore", "repo/app/a.c",
                                                 "repo/app/keep.o", "repo/app/app.o", "repo/app/shown.swp",
                                                 "repo/app/src/", "repo/app/.git-not/"}));
  EXPECT_EQ(found.leftOut, (std::map<std::string, std::string>{
                               {"repo/app/a.o", root.Path("repo/.gitignore") + ":2:*.o"},
                               {"repo/app/#literal", root.Path("repo/app/.gitignore") + ":2:\\#literal"},
                               {"repo/app/secret.txt", root.Path("repo/.git/info/exclude") + ":1:secret.txt"},
                               {"repo/app/x.swp", home.folder.Path("global ignore") + ":1:*.swp"},
                               {"repo/app/out/", root.Path("repo/.gitignore") + ":3:out/"},
                               {"repo/app/notes/", root.Path("repo/app/.fernstowignore") + ":1:notes/"},
                               {"repo/app/src/s.o", root.Path("repo/.gitignore") + ":2:*.o"},
                               {"repo/app/.git-not/x.o", root.Path("repo/.gitignore") + ":2:*.o"},
                           }));
}

TEST(Selection, ANestedRepositoryStartsAfreshAndGitsOwnFolderIsKept) {
  Home home;
  home.folder.Write(".config/git/ignore", "*.tmp\n");  // git's default place for the user's file
  TempFolder root;
  MakeRepository(root, "outer");
  root.Write("outer/.gitignore", "*.log\n.git\nobjects/\n");
  MakeRepository(root, "outer/inner", "*.bin\n");
  root.Write("outer/inner/.gitignore", "*.txt\n");
  for (const char* file : {"outer/a.log", "outer/a.bin", "outer/a.tmp", "outer/inner/b.log", "outer/inner/b.bin",
                           "outer/inner/b.txt", "outer/inner/b.tmp", "outer/inner/.git/objects/o.log"})
    root.Write(file);
  const Found found = SelectIn(root, {"outer"}, NoRules(true));
  const std::set<std::string> stored(found.stored);
  for (const char* kept : {"outer/a.bin", "outer/inner/b.log", "outer/.git/HEAD", "outer/inner/.git/objects/o.log"})
    EXPECT_TRUE(stored.contains(kept)) << kept;
  for (const char* out : {"outer/a.log", "outer/a.tmp", "outer/inner/b.bin", "outer/inner/b.txt", "outer/inner/b.tmp"})
    EXPECT_TRUE(found.leftOut.contains(out)) << out;
}

// An empty .git folder, a .git file that leads nowhere (a removed worktree's) or holds no gitdir:
// none makes a repository, so the rules around them hold; and a .gitignore that is a link is not
// read, as by git.
TEST(Selection, OnlyAGitFolderMakesARepositoryAndNoIgnoreFileIsReadThroughALink) {
  Home home;
  TempFolder root;
  MakeRepository(root, "p");
  root.Write("p/.gitignore", "*.o\n");
  root.MakeFolder("p/empty/.git");
  root.Write("p/removed/.git", "gitdir: /nowhere/.git/worktrees/x\n");
  root.Write("p/garbage/.git", "not git\n");
  for (const char* file : {"p/empty/a.o", "p/removed/a.o", "p/garbage/a.o"}) root.Write(file);
  bool linked = false;
  if (platform::kArchivesHoldUnixModes) {  // links as a user makes them, where archives keep them
    root.Write("p/rules", "*.c\n");
    root.Write("p/linked/x.c");
    std::filesystem::create_symlink("../rules", test::FsPath(root.Path("p/linked/.gitignore")));
    linked = true;
  }
  const Found found = SelectIn(root, {"p/empty", "p/removed", "p/garbage", "p/linked"}, NoRules(true));
  for (const char* out : {"p/empty/a.o", "p/removed/a.o", "p/garbage/a.o"})
    EXPECT_EQ(found.leftOut.at(out), root.Path("p/.gitignore") + ":1:*.o") << out;
  EXPECT_EQ(found.stored.contains("p/linked/x.c"), linked);
}

TEST(Selection, AWorktreeSharesItsMainRepositorysExcludes) {
  Home home;
  TempFolder root;
  MakeRepository(root, "main", "*.shared\n");
  root.Write("main/.git/worktrees/wt/commondir", "../..\n");
  root.Write("main/.git/worktrees/wt/HEAD", "ref: refs/heads/wt\n");
  std::string gitDir = root.Path("main/.git/worktrees/wt");
  std::replace(gitDir.begin(), gitDir.end(), platform::kSeparator, '/');  // as git writes it
  root.Write("wt/.git", "gitdir: " + gitDir + "\n");
  root.Write("wt/a.shared");
  root.Write("wt/a.c");
  const Found found = SelectIn(root, {"wt"}, NoRules(true));
  EXPECT_EQ(found.stored, (std::set<std::string>{"wt/.git", "wt/a.c"}));
  EXPECT_EQ(found.leftOut.at("wt/a.shared"), root.Path("main/.git/info/exclude") + ":1:*.shared");
}

// What a selection stores from a tree of ignore files, and how much it leaves out. Without the
// setting only .fernstowignore files from the selected folder down apply. A selected folder that
// the walk of another selected folder would leave out is walked on its own: selecting it says it
// is wanted.
TEST(Selection, IgnoreFilesApplyAsTheSettingAndTheSelectionSay) {
  struct Case {
    const char* what;
    const char* repository;  // where a repository is made, with its exclude file; none for ""
    const char* exclude;
    std::vector<std::pair<std::string, std::string>> files;  // path, contents
    std::vector<std::string> folders;
    bool gitIgnore;
    std::set<std::string> stored;
    std::size_t leftOut;
  } const cases[] = {
      {"without the setting",
       "repo",
       "*.a\n",
       {{"repo/.fernstowignore", "*.b\n"},
        {"repo/p/.gitignore", "*.c\n"},
        {"repo/p/.fernstowignore", "*.d\n# a comment\n\n"},
        {"repo/p/x.a", ""},
        {"repo/p/x.b", ""},
        {"repo/p/x.c", ""},
        {"repo/p/x.d", ""},
        {"repo/p/q/x.d", ""}},
       {"repo/p"},
       false,
       {"repo/p/.gitignore", "repo/p/.fernstowignore", "repo/p/x.a", "repo/p/x.b", "repo/p/x.c", "repo/p/q/"},
       2},
      {"a selected folder inside an ignored one",
       "",
       "",
       {{"p/.gitignore", "build/\n"}, {"p/a.c", ""}, {"p/build/x/wanted.c", ""}, {"p/build/unwanted.c", ""}},
       {"p", "p/build/x"},
       true,
       {"p/.gitignore", "p/a.c", "p/build/x/wanted.c"},
       0},  // build/ is not wholly left out
  };
  for (const Case& c : cases) {
    Home home;
    TempFolder root;
    if (*c.repository) MakeRepository(root, c.repository, c.exclude);
    for (const auto& [path, contents] : c.files) root.Write(path, contents);
    const Found found = SelectIn(root, c.folders, NoRules(c.gitIgnore));
    EXPECT_EQ(found.stored, c.stored) << c.what;
    EXPECT_EQ(found.leftOut.size(), c.leftOut) << c.what;
  }
}

TEST(Selection, TheSettingsOwnRulesSayWhichWordOrRow) {
  Home home;
  TempFolder root;
  for (const char* file : {"p/a.obj", "p/b.BAK", "p/Debug/x.c", "p/c.c"}) root.Write(file);
  TCfg cfg = NoRules(false);
  cfg.VC = cfg.VC3 = true;
  cfg.Ext = "tmp bak";
  cfg.Dir = "release debug";
  const Found found = SelectIn(root, {"p"}, cfg);
  EXPECT_EQ(found.stored, (std::set<std::string>{"p/c.c"}));
  EXPECT_EQ(found.leftOut, (std::map<std::string, std::string>{
                               {"p/a.obj", "VC3:.obj"}, {"p/b.BAK", "Ext:bak"}, {"p/Debug/", "Dir:debug"}}));
}

}  // namespace
}  // namespace fernstow
