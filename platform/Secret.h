#pragma once
// A password held in memory: its bytes are wiped wherever it leaves them (when it goes, and
// behind a move), and it never turns into a plain string by accident, so that it shows in no log
// or message.
#include <cstddef>
#include <string>

namespace platform {

// Overwrites `size` bytes at `data` in a way the compiler may not leave out.
void Wipe(void* data, std::size_t size) noexcept;

class Secret {
 public:
  Secret() = default;
  // Takes the bytes of `text` and wipes the caller's buffer.
  explicit Secret(std::string&& text);
  Secret(const Secret& other);
  Secret& operator=(const Secret& other);
  Secret(Secret&& other) noexcept;
  Secret& operator=(Secret&& other) noexcept;
  ~Secret();

  // The bytes, for the one function that needs them now; never kept in a plain string.
  const std::string& Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }
  bool operator==(const Secret& other) const;

 private:
  void Clear() noexcept;
  std::string bytes_;
};

}  // namespace platform
