#pragma once
// What a backup started with --notify tells a user who has no terminal, such as one who started it
// from a file manager: notifications of the desktop's notification service, each replacing the
// one before; without a session bus, or when no service answers, the same lines in the user's log.
#include <chrono>
#include <cstdint>
#include <string>

#include "core/BackupJob.h"

namespace fernstow::cli {

class Notifier {
 public:
  // `name` names the backup until it starts, the first folder's.
  explicit Notifier(const std::string& name);
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  void Started(const std::string& archive);
  // Tells the progress of a backup that takes a while, every few seconds.
  void Progress(const JobProgress& progress);
  void Done(const std::string& path, const std::string& notes);
  void Failed(const std::string& why);
  void Stopped();

 private:
  void Show(const std::string& text);
  bool ToDesktop(const std::string& text);
  void ToLog(const std::string& text);

  std::string archive_;      // the archive's name, without its folder, once the backup started
  bool desktop_;             // while the notification service answers
  std::uint32_t shown_ = 0;  // the service's id of the notification on screen, replaced by the next
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace fernstow::cli
