#pragma once
// Bytes as hex pairs separated by spaces, for readable expectations on records.
#include <string>

namespace fernstow::test {

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) out += std::string{digits[b >> 4], digits[b & 15], ' '};
  if (!out.empty()) out.pop_back();
  return out;
}

}  // namespace fernstow::test
