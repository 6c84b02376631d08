#pragma once
#include <string>

#include "Error.h"

namespace platform {

// What a failure means to a caller that treats some failures apart.
enum class ErrorKind {
  Other,
  Missing,   // the file or a folder on its way is not there
  NotAFile,    // a FIFO, socket or device where a regular file was expected
  Unreadable,  // a file that is there but cannot be read: no permission, held by another, bad sectors
};

// A failed operating-system call, carrying the system's own message.
class SystemError : public fernstow::Error {
 public:
  SystemError(const std::string& message, int code, ErrorKind kind = ErrorKind::Other)
      : fernstow::Error(message), code_(code), kind_(kind) {}
  int Code() const { return code_; }
  ErrorKind Kind() const { return kind_; }

 private:
  int code_;
  ErrorKind kind_;
};

// The system's own words for the error `code` (an errno, or a Windows error code), for a message
// that names another file than the call did.
std::string SystemReason(int code);

// Throws SystemError for the calling thread's last error (errno or GetLastError), naming `what`.
[[noreturn]] void ThrowLastError(const std::string& what);
// The same, for a failure to open or read a file: of kind Unreadable where the fault lies with the
// file itself rather than with this process (too many open files, no memory).
[[noreturn]] void ThrowReadError(const std::string& what);
// Throws SystemError of kind NotAFile for `path`.
[[noreturn]] void ThrowNotAFile(const std::string& path);

}  // namespace platform
