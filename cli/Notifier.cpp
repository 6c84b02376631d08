#include "Notifier.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <functional>

#include "Commands.h"
#include "lang/English.h"
#include "platform/DateTime.h"
#include "platform/Environment.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/UserLog.h"
#include "text/PathText.h"
#include "text/Printable.h"

namespace fernstow::cli {
namespace {

constexpr std::chrono::seconds kProgressEvery{2};

// `text` as a string in the text format of GLib's variants, which gdbus reads its arguments in.
std::string VariantString(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// A notification's body may be read as markup: its few special characters are escaped.
std::string BodyText(const std::string& text) {
  std::string body;
  for (char c : text) {
    if (c == '&')
      body += "&amp;";
    else if (c == '<')
      body += "&lt;";
    else if (c == '>')
      body += "&gt;";
    else
      body += c;
  }
  return body;
}

// The session bus is named by its variable, or, where a session sets none, is the runtime
// folder's "bus", where GLib also looks.
bool HasSessionBus() {
  if (platform::EnvironmentValue("DBUS_SESSION_BUS_ADDRESS")) return true;
  const auto runtime = platform::EnvironmentValue("XDG_RUNTIME_DIR");
  return runtime && !runtime->empty() && platform::LookUp(*runtime + "/bus").has_value();
}

// The id in gdbus's print of the answer, "(uint32 7,)"; 0 when there is none.
std::uint32_t ReturnedId(const std::string& answer) {
  std::uint32_t id = 0;
  return std::sscanf(answer.c_str(), " (uint32 %" SCNu32, &id) == 1 ? id : 0;
}

void ForEachLine(const std::string& text, const std::function<void(const std::string&)>& take) {
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    take(text.substr(start, end - start));
  take(text.substr(start));
}

// Each line of `text` printable, as Tell shows it: a name's bytes that are no text would fail the call.
std::string PrintableLines(const std::string& text) {
  std::string lines;
  ForEachLine(text, [&](const std::string& line) { lines += (lines.empty() ? "" : "\n") + Printable(line); });
  return lines;
}

std::string TimeStamp() {
  const platform::DateTime t = platform::Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

}  // namespace

Notifier::Notifier(const std::string& name)
    : archive_(Printable(FileNamePart(WithoutTrailingSeparator(name)))),
      desktop_(HasSessionBus()) {}

void Notifier::Started(const std::string& archive) {
  archive_ = Printable(FileNamePart(archive));
  last_ = std::chrono::steady_clock::now();
  Show(en::BackingUp(archive_));
}

// Progress replaces a notification; in the log, which only grows, it would be a line every few
// seconds of every long backup: the log keeps the start and the end.
void Notifier::Progress(const JobProgress& p) {
  if (!desktop_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < kProgressEvery) return;
  last_ = now;
  // The bytes read include the current file's so far: a big one would stand still for minutes.
  const auto current = static_cast<std::uint64_t>(std::max<std::int64_t>(p.currentDone, 0));
  Show(en::BackingUpSoFar(archive_, p.taken, p.listed - p.taken, en::Bytes(p.bytesRead + current)));
}

void Notifier::Done(const std::string& path, const std::string& notes) {
  Show(en::BackedUp(Printable(path)) + (notes.empty() ? "" : "\n" + PrintableLines(notes)));
}

void Notifier::Failed(const std::string& why) { Show(en::BackupFailed(archive_, PrintableLines(why))); }

void Notifier::Stopped() { Show(en::BackupStopped(archive_)); }

void Notifier::Show(const std::string& text) {
  if (desktop_) desktop_ = ToDesktop(text);
  if (!desktop_) ToLog(text);
}

// Through gdbus, which comes with GLib on every desktop: no library of the bus is linked in.
bool Notifier::ToDesktop(const std::string& text) {
  const auto answer =
      platform::RunForOutput({"gdbus", "call", "--session", "--dest", "org.freedesktop.Notifications", "--object-path",
                              "/org/freedesktop/Notifications", "--method", "org.freedesktop.Notifications.Notify",
                              // A service that does not answer costs the backup seconds, not more.
                              "--timeout", "5",
                              "--",  // the expiry, -1, is no option
                              // Typed, so that gdbus need not ask the service for the types first.
                              VariantString("fernstow"), "uint32 " + std::to_string(shown_), VariantString(""),
                              VariantString(en::kNotificationTitle), VariantString(BodyText(text)), "@as []",
                              "@a{sv} {}", "int32 -1"},
                             std::chrono::seconds(6));
  if (!answer) return false;
  shown_ = ReturnedId(*answer);
  return true;
}

void Notifier::ToLog(const std::string& text) {
  const std::string path = platform::UserLogPath();
  if (path.empty()) return Tell(text);
  std::string lines;
  const std::string stamp = TimeStamp();
  ForEachLine(text, [&](const std::string& line) { lines += stamp + " " + line + "\n"; });
  try {
    platform::AppendToLog(path, lines);
  } catch (const Error& error) {
    Tell(error.what());
  }
}

}  // namespace fernstow::cli
