#pragma once
// How an argument is written so that the program reading it gets it back whole: a shell's, a
// desktop entry's Exec key's, an XML text's.
#include <string>

namespace fernstow::cli {

// One word for a POSIX shell (and for GLib's parsing of a command line), whatever it holds.
std::string ShellQuoted(const std::string& arg);
// Every "%" doubled, as the managers' command lines write a "%" that is no field code.
std::string PercentsDoubled(const std::string& text);
// One argument of a desktop entry's Exec key, before the key's value is escaped: quoted when it
// holds a reserved character, and `%` doubled so that it is no field code.
std::string ExecArgument(const std::string& arg);
// A desktop entry's string value: backslashes and control characters escaped.
std::string DesktopValue(const std::string& text);
// Text in an XML element or a quoted attribute.
std::string XmlEscaped(const std::string& text);

}  // namespace fernstow::cli
