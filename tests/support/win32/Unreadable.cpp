#include "../Unreadable.h"

#include <windows.h>

#include <stdexcept>

#include "../TempFolder.h"

namespace fernstow::test {

Unreadable::Unreadable(const std::string& path)
    : handle_(reinterpret_cast<std::intptr_t>(CreateFileW(FsPath(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))) {
  if (reinterpret_cast<HANDLE>(handle_) == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot hold " + path);
}

Unreadable::~Unreadable() { CloseHandle(reinterpret_cast<HANDLE>(handle_)); }

}  // namespace fernstow::test
