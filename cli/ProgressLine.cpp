#include "ProgressLine.h"

#include <cstdio>

#include "lang/English.h"
#include "text/Printable.h"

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

void ProgressLine::Show(const JobProgress& p) {
  const auto now = std::chrono::steady_clock::now();
  if (!enabled_ || now - last_ < kRedraw) return;
  last_ = now;
  if (p.current.empty()) return Draw(en::Listing(p.listed));
  const int percent = p.currentTotal > 0 ? static_cast<int>(p.currentDone * 100 / p.currentTotal) : 0;
  Draw(en::Progress(p.taken, p.listed - p.taken, Tail(Printable(p.current), kNameRoom), percent, en::Bytes(p.bytesRead),
                    en::Bytes(p.bytesWritten)));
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
