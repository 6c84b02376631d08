#include <cstdio>

#include "Commands.h"
#include "core/ArchiveNaming.h"
#include "core/BackupMenu.h"
#include "lang/English.h"
#include "platform/FileSystem.h"
#include "text/Printable.h"
#include "settings/Settings.h"

namespace fernstow::cli {
namespace {

// Folders as the shell hands them over: full paths, no trailing separator but on a root; an
// argument that is no folder is the reason it cannot be one.
std::vector<std::string> Selection(const std::vector<std::string>& args, std::string& why) {
  std::vector<std::string> folders;
  for (const auto& arg : args) {
    if (!platform::FolderExists(arg)) why = en::NotAFolder(arg);
    folders.push_back(platform::FullPath(arg));
  }
  return folders;
}

}  // namespace

int MenuCommand(const std::vector<std::string>& args) {
  if (args.empty()) return BadUsage(en::kMenuNeedsFolders);
  std::string why;
  const std::vector<std::string> folders = Selection(args, why);
  if (!why.empty()) return BadUsage(why);
  LoadSettings();
  const BackupMenu menu = BuildMenu(folders, Cfg, TodayText());
  for (const MenuItem& item : menu.items) {
    std::printf("%d\t%s", item.offset, Printable(item.caption).c_str());
    if (!item.archivePath.empty()) std::printf("\t%s", Printable(item.archivePath).c_str());
    std::printf("\n");
  }
  return kSuccess;
}

}  // namespace fernstow::cli
