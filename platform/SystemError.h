#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A failed operating-system call, carrying the system's own message.
class SystemError : public std::runtime_error {
 public:
  SystemError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  int Code() const { return code_; }

 private:
  int code_;
};

// Throws SystemError for the calling thread's last error (errno or GetLastError), naming `what`.
[[noreturn]] void ThrowLastError(const std::string& what);

}  // namespace platform
