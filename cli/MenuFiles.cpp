#include "MenuFiles.h"

#include "Quoting.h"
#include "ThunarActions.h"

namespace fernstow::cli {
namespace {

constexpr char kIcon[] = "document-save";

// A desktop entry's Exec value, as freedesktop.org defines it; its %F becomes the selected paths.
std::string ExecLine(const std::string& program, const MenuAction& action) {
  return "Exec=" + DesktopValue(ExecArgument(program) + " " + action.command + " --quiet --notify -- %F") + "\n";
}

}  // namespace

// Only where we put the mark: a user's file that quotes it further down is the user's.
bool IsOurs(const std::string& text) {
  const std::string line = std::string(kOurMark) + "\n";
  if (text.starts_with(line)) return true;
  const std::size_t second = text.find('\n') + 1;
  return text.starts_with("#!") && second > 0 && text.compare(second, line.size(), line) == 0;
}

std::string ScriptFile(const std::string& program, const MenuAction& action, const std::string& selectionVariable) {
  // The arguments, names relative to the current folder, hold any character whole; the variable
  // splits names at line breaks, so it serves only where the manager passes no arguments.
  return "#!/bin/sh\n" + std::string(kOurMark) +
         "\n"
         "if [ \"$#\" -eq 0 ]; then\n"
         "  IFS='\n'\n"
         "  set -f\n"
         "  set -- $" +
         selectionVariable +
         "\n"
         "fi\n"
         "exec " +
         ShellQuoted(program) + " " + action.command + " --quiet --notify -- \"$@\"\n";
}

std::string DolphinServiceMenu(const std::string& program, const std::vector<MenuAction>& actions) {
  std::string ids, groups;
  for (const MenuAction& action : actions) {
    ids += action.id + ";";
    groups += "\n[Desktop Action " + action.id + "]\nName=" + DesktopValue(action.caption) + "\nIcon=" + kIcon + "\n" +
              ExecLine(program, action);
  }
  return std::string(kOurMark) +
         "\n[Desktop Entry]\n"
         "Type=Service\n"
         "Name=Fernstow\n"
         "MimeType=inode/directory;\n"
         "Actions=" +
         ids +
         "\n"
         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n" +
         groups;
}

std::string NemoAction(const std::string& program, const MenuAction& action) {
  return std::string(kOurMark) + "\n[Nemo Action]\nName=" + DesktopValue(action.caption) +
         "\nComment=" + DesktopValue(action.caption) + "\nIcon-Name=" + kIcon + "\n" + ExecLine(program, action) +
         "Selection=notnone\nExtensions=dir;\n";
}

std::string ThunarActionElements(const std::string& program, const std::vector<MenuAction>& actions) {
  // Thunar reads the command as GLib parses a shell's words, after putting the quoted paths for
  // %F; "%%" stands for a "%" of the program's path.
  const std::string percents = PercentsDoubled(ShellQuoted(program));
  std::string elements;
  for (const MenuAction& action : actions) {
    const std::string caption = XmlEscaped(action.caption);
    elements += "<action>\n\t<icon>" + std::string(kIcon) + "</icon>\n\t<name>" + caption +
                "</name>\n\t<submenu></submenu>\n\t<unique-id>" + action.id + "</unique-id>\n\t<command>" +
                XmlEscaped(percents + " " + action.command + " --quiet --notify -- %F") + "</command>\n\t<description>" +
                caption + "</description>\n\t<range>*</range>\n\t<patterns>*</patterns>\n\t<directories/>\n</action>\n";
  }
  return elements;
}

}  // namespace fernstow::cli
