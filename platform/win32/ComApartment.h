#pragma once
// COM on the calling thread for the life of the object: a single-threaded apartment, as the
// shell's objects want, unless the thread already has COM in another mode, which serves as well.
namespace platform {

class ComApartment {
 public:
  ComApartment();  // throws SystemError when COM cannot start on this thread
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool joined_ = false;  // ours to leave: every call that succeeded, S_FALSE too, is balanced
};

}  // namespace platform
