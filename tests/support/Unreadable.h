#pragma once
// A regular file that exists but cannot be opened for reading while the object lives: one
// without permissions (for the superuser, a link to a write-only kernel setting) on POSIX
// systems, a file held without sharing on Windows.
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
