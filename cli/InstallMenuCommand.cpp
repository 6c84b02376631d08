// install-menu: the backup items in the menus of the Linux file managers, for the current user,
// whether or not a manager is installed yet.
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "Commands.h"
#include "MenuFiles.h"
#include "ThunarActions.h"
#include "XmlScan.h"
#include "core/BackupMenu.h"
#include "lang/English.h"
#include "lang/Korean.h"
#include "platform/Environment.h"
#include "platform/File.h"
#include "platform/SettingsLocation.h"
#include "settings/Settings.h"
#include "text/Printable.h"

namespace fernstow::cli {
namespace {

// The file managers' folders under the XDG base folders.
struct Places {
  std::string nautilus, caja, dolphin, nemo, thunar;
};

// An XDG base folder: its variable when that holds a full path, else its default under home.
std::string BaseFolder(const char* variable, const char* underHome) {
  if (const auto value = platform::EnvironmentValue(variable); value && value->starts_with('/')) return *value;
  const auto home = platform::HomeFolder();
  if (!home) throw Error(en::kHomeUnknown);
  return *home + "/" + underHome;
}

Places ManagerPlaces() {
  const std::string data = BaseFolder("XDG_DATA_HOME", ".local/share");
  const std::string config = BaseFolder("XDG_CONFIG_HOME", ".config");
  return {data + "/nautilus/scripts", config + "/caja/scripts", data + "/kio/servicemenus", data + "/nemo/actions",
          config + "/Thunar/uca.xml"};
}

// The locale's language, as the C library picks the messages' one.
bool KoreanLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    // An empty variable counts as unset, as the C library has it.
    if (const auto value = platform::EnvironmentValue(variable); value && !value->empty()) return value->starts_with("ko");
  return false;
}

// The menu's backup items: into the backup folder only while the menu would offer it.
std::vector<MenuAction> Actions() {
  const bool korean = KoreanLocale();
  std::vector<MenuAction> actions = {{"fernstow-here", korean ? ko::kBackupHereAction : en::kBackupHereAction, "here"}};
  if (LoadSettings() && UsableBackupFolder(Cfg.BackupDir))
    actions.push_back({"fernstow-backup", korean ? ko::kBackupToFolderAction : en::kBackupToFolderAction, "backup"});
  return actions;
}

void Say(const std::string& line) { std::printf("%s\n", Printable(line).c_str()); }

// Writes `bytes` to `path` unless it holds them already, and says which.
void Put(const std::string& path, const std::string& bytes, platform::Runnable runnable) {
  const std::optional<std::string> old = platform::ReadWholeFile(path);
  const auto info = platform::LookUp(path);
  const bool runs = runnable == platform::Runnable::No || (info && (info->unixMode & 0100));
  if (old == bytes && runs) return Say(en::Unchanged(path));
  platform::CreateFolders(path.substr(0, path.rfind('/')));
  platform::ReplaceFileContents(path, bytes, runnable);
  Say(en::Wrote(path));
}

// Our files of one folder: name to text.
struct FolderPlan {
  std::string folder;
  std::map<std::string, std::string> wanted;
  platform::Runnable runnable;
};

// A file of the user's own where one of ours would go is never replaced.
void RefuseUsersFile(const FolderPlan& plan) {
  for (const auto& [name, bytes] : plan.wanted) {
    const auto text = platform::ReadWholeFile(plan.folder + "/" + name);
    if (text && !IsOurs(*text)) throw Error(en::NotOurs(plan.folder + "/" + name));
  }
}

// Makes our files in the plan's folder those it wants: writes each, and removes every other file
// of ours there. The user's own files are never read past their mark's absence.
void SyncFolder(const FolderPlan& plan) {
  const auto& [folder, wanted, runnable] = plan;
  std::vector<std::string> stale;
  if (platform::FolderExists(folder)) {
    platform::ForEachEntry(folder, [&](const platform::DirEntry& entry) {
      if (entry.kind != platform::EntryKind::File || wanted.contains(entry.name)) return;
      const auto text = platform::ReadWholeFile(folder + "/" + entry.name);
      if (text && IsOurs(*text)) stale.push_back(folder + "/" + entry.name);
    });
  }
  for (const std::string& path : stale) {
    platform::RemoveFile(path);
    Say(en::Removed(path));
  }
  for (const auto& [name, bytes] : wanted) Put(folder + "/" + name, bytes, runnable);
}

// The actions the system gives every user: the first uca.xml of the configuration folders.
std::string SystemThunarActions() {
  const std::string folders = platform::EnvironmentValue("XDG_CONFIG_DIRS").value_or("");
  std::size_t from = 0;
  for (const std::string all = folders.empty() ? "/etc/xdg" : folders; from <= all.size();) {
    const std::size_t colon = std::min(all.find(':', from), all.size());
    const std::string folder = all.substr(from, colon - from);
    from = colon + 1;
    if (!folder.empty())
      if (const auto text = platform::ReadWholeFile(folder + "/Thunar/uca.xml")) return *text;
  }
  return "";
}

// Thunar reads the user's uca.xml in place of the system's: one made where there was none starts
// from the system's, so that its actions stay, and goes again once nothing else is left in it.
void SyncThunar(const std::string& path, const std::string& ours) {
  const std::optional<std::string> mine = platform::ReadWholeFile(path);
  if (!mine && ours.empty()) return;
  const std::string system = SystemThunarActions();
  const std::string old = mine.value_or(system);
  std::optional<std::string> edited;
  try {
    edited = WithOurActions(old, ours);
  } catch (const XmlError& error) {
    throw Error(en::NotWellFormed(path, error.what()));
  }
  if (!edited) throw Error(en::NotThunarActions(path));
  if (mine && *edited == old) {
    Say(en::Unchanged(path));
    return;
  }
  if (ours.empty() && (*edited == system || *edited == NewActionsFile(""))) {
    platform::RemoveFile(path);
    Say(en::Removed(path));
    return;
  }
  Put(path, *edited, platform::Runnable::No);
}

}  // namespace

int InstallMenuCommand(const std::vector<std::string>& args) {
  const bool uninstall = args.size() == 1 && args[0] == "--uninstall";
  if (!args.empty() && !uninstall)
    return BadUsage(args[0].starts_with('-') ? en::UnknownOption(args[0]) : en::kInstallMenuTakesNoFolder);
  const Places places = ManagerPlaces();
  const std::vector<MenuAction> actions = uninstall ? std::vector<MenuAction>() : Actions();
  const std::string program = uninstall ? "" : platform::ProgramPath();
  std::map<std::string, std::string> nautilus, caja, nemo, dolphin;
  for (const MenuAction& action : actions) {
    nautilus[action.caption] = ScriptFile(program, action, "NAUTILUS_SCRIPT_SELECTED_FILE_PATHS");
    caja[action.caption] = ScriptFile(program, action, "CAJA_SCRIPT_SELECTED_FILE_PATHS");
    nemo[action.id + ".nemo_action"] = NemoAction(program, action);
  }
  if (!actions.empty()) dolphin["fernstow.desktop"] = DolphinServiceMenu(program, actions);
  // KDE runs a service menu from the user's folder only when it is executable.
  const std::vector<FolderPlan> plans = {{places.nautilus, nautilus, platform::Runnable::Yes},
                                         {places.caja, caja, platform::Runnable::Yes},
                                         {places.dolphin, dolphin, platform::Runnable::Yes},
                                         {places.nemo, nemo, platform::Runnable::No}};
  // Every refusal comes before the first write: the user's files where ours would go, then
  // Thunar's file, read whole and written first.
  for (const FolderPlan& plan : plans) RefuseUsersFile(plan);
  SyncThunar(places.thunar, ThunarActionElements(program, actions));
  for (const FolderPlan& plan : plans) SyncFolder(plan);
  return kSuccess;
}

}  // namespace fernstow::cli
