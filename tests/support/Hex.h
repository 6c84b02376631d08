#pragma once
// Bytes as hex pairs separated by spaces, for readable expectations on records, and back.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fernstow::test {

inline std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) out += std::string{digits[b >> 4], digits[b & 15], ' '};
  if (!out.empty()) out.pop_back();
  return out;
}

// The bytes that Hex shows as `hex`.
inline std::string Bytes(const std::string& hex) {
  std::string bytes;
  for (std::size_t at = 0; at + 1 < hex.size(); at += 3)
    bytes += static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16));
  return bytes;
}

// The same bytes as the unsigned octets cryptography takes, and back.
inline std::vector<std::uint8_t> Octets(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }
inline std::string Chars(std::span<const std::uint8_t> octets) { return {octets.begin(), octets.end()}; }

}  // namespace fernstow::test
