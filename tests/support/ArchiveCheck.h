#pragma once
// Reads an archive's bytes back the long way, entry by entry, for tests that must know every
// entry's data is whole: the local header at each central record's offset, the data inflated
// with zlib, the CRC-32 compared.
#include <map>
#include <string>

namespace fernstow::test {

// zlib's own reading of raw deflate data of `size` bytes, which must end exactly where the data
// ends; a stream that does not fails the running test.
std::string Inflate(const std::string& raw, std::size_t size);

// Each entry's name and its data; an entry whose data or CRC is wrong fails the running test.
std::map<std::string, std::string> EntryData(const std::string& archiveBytes);

}  // namespace fernstow::test
