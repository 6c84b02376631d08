#pragma once
// The files that put the backup items into the Linux file managers' menus, each in its manager's
// own format, every one calling `program` with the selected folders.
#include <string>
#include <vector>

namespace fernstow::cli {

struct MenuAction {
  std::string id;       // unique among ours; Thunar's unique-id, starting with kOurActionIdPrefix
  std::string caption;  // as the menu shows it
  std::string command;  // the fernstow command it runs: here or backup
};

// The first line of a desktop entry and the second of a script that we wrote: what tells our
// files from the user's own.
inline constexpr char kOurMark[] = "# Written by fernstow install-menu; fernstow install-menu --uninstall removes it";

// Whether a file's text carries our mark.
bool IsOurs(const std::string& text);

// A script for Nautilus or Caja: `selectionVariable` names the variable that holds the selected
// paths a line each.
std::string ScriptFile(const std::string& program, const MenuAction& action, const std::string& selectionVariable);
// Dolphin's service menu, all the actions in one file.
std::string DolphinServiceMenu(const std::string& program, const std::vector<MenuAction>& actions);
// Nemo's action file, one for each action.
std::string NemoAction(const std::string& program, const MenuAction& action);
// Thunar's <action> elements for uca.xml, each ending in a line break.
std::string ThunarActionElements(const std::string& program, const std::vector<MenuAction>& actions);

}  // namespace fernstow::cli
