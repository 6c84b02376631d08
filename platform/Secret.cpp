#include "Secret.h"

#include <utility>

namespace platform {

void Wipe(void* data, std::size_t size) noexcept {
  // Writes through a volatile pointer are never left out, even to memory about to be freed.
  volatile unsigned char* bytes = static_cast<unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
}

Secret::Secret(std::string&& text) : bytes_(text) { Wipe(text.data(), text.capacity()); }

Secret::Secret(const Secret& other) : bytes_(other.bytes_) {}

Secret& Secret::operator=(const Secret& other) {
  if (this != &other) {
    Clear();
    bytes_ = other.bytes_;
  }
  return *this;
}

// A short string lives inside the object and a move copies it: the source is wiped behind.
Secret::Secret(Secret&& other) noexcept : bytes_(other.bytes_) { other.Clear(); }

Secret& Secret::operator=(Secret&& other) noexcept {
  if (this != &other) {
    Clear();
    bytes_ = other.bytes_;
    other.Clear();
  }
  return *this;
}

Secret::~Secret() { Clear(); }

bool Secret::operator==(const Secret& other) const { return bytes_ == other.bytes_; }

void Secret::Clear() noexcept {
  Wipe(bytes_.data(), bytes_.capacity());
  bytes_.clear();
}

}  // namespace platform
