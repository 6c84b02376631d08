// Small archives made in memory, and the byte edits that turn them into ZIP64 or damaged ones,
// for the tests that open archives and the one that feeds them mutations.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "zip/Records.h"

namespace fernstow {

// An archive of `count` entries of `size` bytes each.
std::string Archive(int count, std::size_t size = 10);

// Where the classic end record starts.
std::size_t EndOf(const std::string& bytes);

void Put16(std::string& bytes, std::size_t at, std::uint16_t value);
void Put32(std::string& bytes, std::size_t at, std::uint32_t value);

// `bytes` with the ZIP64 end record and locator it would have, and the classic end record's
// fields all ones; `change` alters the ZIP64 records first.
std::string AsZip64(std::string bytes, const std::function<void(TZip64EndRecord&, TZip64Locator&)>& change = {});

// A one-entry archive whose central record gives the 32-bit field at `field` (20: compressed
// size, 42: local header offset) as all ones and `value` in its ZIP64 field.
std::string WithZip64Field(std::size_t field, std::uint64_t value);

}  // namespace fernstow
