#include "Quoting.h"

#include <string_view>

namespace fernstow::cli {

std::string ShellQuoted(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string PercentsDoubled(const std::string& text) {
  std::string doubled;
  for (char c : text) doubled += c == '%' ? std::string("%%") : std::string(1, c);
  return doubled;
}

std::string ExecArgument(const std::string& arg) {
  // The reserved characters of a desktop entry's Exec key, as freedesktop.org lists them.
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  const std::string percents = PercentsDoubled(arg);
  if (!arg.empty() && arg.find_first_of(kReserved) == std::string::npos) return percents;
  std::string quoted = "\"";
  for (char c : percents) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string DesktopValue(const std::string& text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value;
}

std::string XmlEscaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace fernstow::cli
