#pragma once
// A file that exists but cannot be opened for reading while the object lives: a socket on
// POSIX systems (even the superuser cannot open one), a file held without sharing on Windows.
#include <cstdint>
#include <string>

namespace fernstow::test {

class Unreadable {
 public:
  explicit Unreadable(const std::string& path);
  ~Unreadable();
  Unreadable(const Unreadable&) = delete;
  Unreadable& operator=(const Unreadable&) = delete;

 private:
  std::intptr_t handle_;
};

}  // namespace fernstow::test
