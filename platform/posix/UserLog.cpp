#include "../UserLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../Environment.h"
#include "../SettingsLocation.h"
#include "../SystemError.h"
#include "lang/English.h"

namespace platform {
namespace {

// Makes the folders of `path` that are missing, for the user alone: the log names their files.
void MakeOwnFolders(const std::string& path) {
  for (std::size_t cut = path.find('/', 1); cut != std::string::npos; cut = path.find('/', cut + 1)) {
    const std::string folder = path.substr(0, cut);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) ThrowLastError(fernstow::en::CannotMakeFolder(folder));
  }
}

}  // namespace

std::string UserLogPath() {
  const auto state = EnvironmentValue("XDG_STATE_HOME");
  if (state && state->starts_with('/')) return *state + "/fernstow/log";
  if (const auto home = HomeFolder()) return *home + "/.local/state/fernstow/log";
  return "";
}

void AppendToLog(const std::string& path, const std::string& text) {
  MakeOwnFolders(path);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) ThrowLastError(fernstow::en::CannotOpen(path));
  // One write of O_APPEND: lines of backups that run at once do not mix.
  const ssize_t written = ::write(fd, text.data(), text.size());
  const int error = errno;
  ::close(fd);
  errno = error;
  if (written != static_cast<ssize_t>(text.size())) ThrowLastError(fernstow::en::CannotWrite(path));
}

}  // namespace platform
