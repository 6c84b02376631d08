#include "ProgressLine.h"

#include <cstdio>

#include "core/Printable.h"

namespace fernstow::cli {
namespace {

constexpr std::chrono::milliseconds kRedraw{100};
constexpr std::size_t kNameRoom = 40;

// The last `room` bytes of a name, not starting inside a UTF-8 character.
std::string Tail(const std::string& name, std::size_t room) {
  if (name.size() <= room) return name;
  std::size_t start = name.size() - room;
  while (start < name.size() && (static_cast<unsigned char>(name[start]) & 0xC0) == 0x80) ++start;
  return "..." + name.substr(start);
}

}  // namespace

std::string Bytes(std::uint64_t count) {
  char text[32];
  if (count < 1024) std::snprintf(text, sizeof text, "%llu %s", static_cast<unsigned long long>(count), count == 1 ? "byte" : "bytes");
  else if (count < 1024 * 1024) std::snprintf(text, sizeof text, "%.1f KB", count / 1024.0);
  else std::snprintf(text, sizeof text, "%.1f MB", count / (1024.0 * 1024.0));
  return text;
}

void ProgressLine::Show(const JobProgress& p) {
  const auto now = std::chrono::steady_clock::now();
  if (!enabled_ || now - last_ < kRedraw) return;
  last_ = now;
  char text[256];
  if (p.current.empty()) {
    std::snprintf(text, sizeof text, "listing files: %zu", p.listed);
  } else {
    const int percent = p.currentTotal > 0 ? static_cast<int>(p.currentDone * 100 / p.currentTotal) : 0;
    std::snprintf(text, sizeof text, "%zu done, %zu to do  %s %d%%  in %s, out %s", p.taken, p.listed - p.taken,
                  Tail(Printable(p.current), kNameRoom).c_str(), percent, Bytes(p.bytesRead).c_str(),
                  Bytes(p.bytesWritten).c_str());
  }
  Draw(text);
}

void ProgressLine::Clear() {
  if (drawn_ > 0) Draw("");
  drawn_ = 0;
}

void ProgressLine::Draw(const std::string& text) {
  const std::size_t pad = drawn_ > text.size() ? drawn_ - text.size() : 0;
  std::fprintf(stderr, "\r%s%*s\r%s", text.c_str(), static_cast<int>(pad), "", text.c_str());
  std::fflush(stderr);
  drawn_ = text.size();
}

}  // namespace fernstow::cli
