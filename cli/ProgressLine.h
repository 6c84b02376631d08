#pragma once
// The job's progress as one line on a terminal, redrawn in place at most ten times a second.
#include <chrono>
#include <cstddef>
#include <string>

#include "core/BackupJob.h"

namespace fernstow::cli {

class ProgressLine {
 public:
  explicit ProgressLine(bool enabled) : enabled_(enabled) {}
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(const JobProgress& progress);
  // Removes the line, so that other output starts on a clean line.
  void Clear();

 private:
  void Draw(const std::string& text);

  bool enabled_;
  std::size_t drawn_ = 0;  // bytes of the line on screen
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace fernstow::cli
