#include "../PasswordEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "../Error.h"
#include "../SystemError.h"
#include "lang/English.h"

namespace platform {
namespace {

constexpr std::size_t kLongestLine = 4096;  // bytes of a line read, far past any password

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The terminal's echo stays off while the password is typed, and comes back whatever happens.
class EchoOff {
 public:
  explicit EchoOff(int fd) : fd_(fd) {
    if (::tcgetattr(fd_, &before_) != 0) ThrowLastError(fernstow::en::kCannotAskPassword);
    termios quiet = before_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    quiet.c_lflag |= ICANON;
    // Nothing typed is thrown away: an answer typed as soon as the prompt shows is kept.
    if (::tcsetattr(fd_, TCSANOW, &quiet) != 0) ThrowLastError(fernstow::en::kCannotAskPassword);
  }
  ~EchoOff() { ::tcsetattr(fd_, TCSANOW, &before_); }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  termios before_{};
};

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) throw fernstow::Error(fernstow::en::kPasswordInterrupted);
    if (n < 0) ThrowLastError(fernstow::en::kCannotAskPassword);
    done += static_cast<std::size_t>(n);
  }
}

// One line from `fd` a byte at a time, so that nothing after it is taken; the line break left out.
// Every byte read goes into the secret or is wiped.
Secret ReadLine(int fd, const std::string& what) {
  std::string line;
  line.reserve(256);  // a password fits without a reallocation that would leave a copy behind
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) {
      Wipe(line.data(), line.capacity());
      throw fernstow::Error(fernstow::en::kPasswordInterrupted);
    }
    if (n < 0) {
      Wipe(line.data(), line.capacity());
      ThrowReadError(what);
    }
    // A line far past any password ends the reading; the length check refuses what was read.
    if (n == 0 || c == '\n' || line.size() > kLongestLine) break;
    if (line.size() == line.capacity()) {
      std::string larger;
      larger.reserve(line.capacity() * 2);
      larger = line;
      Wipe(line.data(), line.capacity());
      line.swap(larger);
    }
    line.push_back(c);
    c = 0;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Secret(std::move(line));
}

}  // namespace

std::optional<Secret> AskPassword(const std::string& prompt) {
  const Descriptor tty(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (tty.get() < 0) return std::nullopt;  // no controlling terminal
  Secret typed = [&] {
    const EchoOff quiet(tty.get());  // before the prompt, so that no answer is echoed
    WriteAll(tty.get(), prompt);
    return ReadLine(tty.get(), fernstow::en::kCannotAskPassword);
  }();
  WriteAll(tty.get(), "\n");  // the Enter the user typed was not echoed
  return typed;
}

Secret ReadPasswordFile(const std::string& path) {
  // Without O_NONBLOCK a named pipe would hold the open until a writer came.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) ThrowReadError(fernstow::en::CannotOpen(path));
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) ThrowReadError(fernstow::en::CannotReadAttributes(path));
  if (!S_ISREG(st.st_mode)) ThrowNotAFile(path);
  if (st.st_uid != ::geteuid()) throw fernstow::Error(fernstow::en::PasswordFileNotYours(path));
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) throw fernstow::Error(fernstow::en::PasswordFileOpen(path));
  Secret password = ReadLine(file.get(), fernstow::en::CannotRead(path));
  if (password.Empty()) throw fernstow::Error(fernstow::en::PasswordFileEmpty(path));
  return password;
}

}  // namespace platform
