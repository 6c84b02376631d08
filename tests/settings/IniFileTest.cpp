#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include "platform/PathStyle.h"
#include "support/TempFolder.h"

namespace fernstow {
namespace {

using test::ReadFile;
using test::TempFolder;

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + platform::kNewline;
  return text;
}

TEST(IniFile, ReadsAsTheProfileFunctionsDo) {
  TempFolder folder;
  const std::string path = folder.Write("a.ini", "[other]\nkey=no\n[CFG]\r\n  KEY =  value with  spaces  \r\n"
                                                 "quoted=\"  q  \"\nhalf=\"x\nempty=\n[cfg]\nlater=1\n");
  const IniFile ini = IniFile::Load(path);
  EXPECT_EQ(ini.Get("cfg", "key"), "value with  spaces");
  EXPECT_EQ(ini.Get("cfg", "Quoted"), "  q  ");
  EXPECT_EQ(ini.Get("cfg", "half"), "\"x");
  EXPECT_EQ(ini.Get("cfg", "empty"), "");
  EXPECT_EQ(ini.Get("cfg", "missing"), std::nullopt);
  EXPECT_EQ(ini.Get("cfg", "later"), std::nullopt);  // only the first section of a name counts
  EXPECT_EQ(ini.Get("none", "key"), std::nullopt);
}

TEST(IniFile, MissingFileReadsEmptyAndIsNotCreated) {
  TempFolder folder;
  const IniFile ini = IniFile::Load(folder.Path("none.ini"));
  EXPECT_EQ(ini.Get("cfg", "x"), std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(test::FsPath(folder.Path("none.ini"))));
}

TEST(IniFile, WritingKeepsEverythingElse) {
  TempFolder folder;
  const std::string path = folder.Write("a.ini", Lines({"; note", "[cfg]", "Unknown=kept", "Ext=old", "", "[tail]",
                                                        "x=1"}));
  WriteProfileString(path, "cfg", "EXT", "new");
  WriteProfileString(path, "cfg", "Dir", "Debug Release");
  WriteProfileString(path, "more", "k", "v");
  EXPECT_EQ(ReadFile(path), Lines({"; note", "[cfg]", "Unknown=kept", "Ext=new", "Dir=Debug Release", "", "[tail]",
                                   "x=1", "[more]", "k=v"}));
}

TEST(IniFile, AFailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  folder.Write("blocker", "a file where a folder should be");
  EXPECT_THROW(WriteProfileString(folder.Path("blocker/a.ini"), "cfg", "k", "v"), IniFileError);
  EXPECT_EQ(ReadFile(folder.Path("blocker")), "a file where a folder should be");
}

}  // namespace
}  // namespace fernstow
