#pragma once
// Lets the user interface breathe during long work: a cheap tick that calls out at most once
// per interval, so that the caller can tick after every small step.
#include <chrono>
#include <functional>

namespace fernstow {

class Breather {
 public:
  static constexpr std::chrono::milliseconds kInterval{50};

  explicit Breather(std::function<void()> breathe) : breathe_(std::move(breathe)) {}

  void Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ >= kInterval) Now(now);
  }
  // Breathes at once, as on each report of compression progress.
  void Now(std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    last_ = now;
    if (breathe_) breathe_();
  }

 private:
  std::function<void()> breathe_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace fernstow
