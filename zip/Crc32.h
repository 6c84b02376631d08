#pragma once
#include <cstddef>
#include <cstdint>

namespace fernstow {

// The IEEE 802.3 CRC-32 (reflected polynomial 0xEDB88320). `crc` is a previous result, so that
// data can be checked piece by piece: Crc32(Crc32(0, a), b) == Crc32(0, a + b).
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace fernstow
