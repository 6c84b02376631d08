#pragma once
// A handle of the system, given back by its release function when its owner goes:
// Owned<HKEY, &RegCloseKey>, Owned<HMENU, &DestroyMenu>. An empty (null) handle is not released.
#include <utility>

namespace platform {

template <typename Handle, auto Release>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() {
    if (handle_) Release(handle_);
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    reset(std::exchange(other.handle_, Handle{}));
    return *this;
  }

  Handle get() const { return handle_; }
  void reset(Handle handle = Handle{}) { Owned old(std::exchange(handle_, handle)); }
  // Where a function that opens the handle puts it.
  Handle* out() { return &handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }

 private:
  Handle handle_{};
};

}  // namespace platform
