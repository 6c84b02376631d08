#include "CraftedArchives.h"

#include <memory>

#include "zip/ZipArc.h"

namespace fernstow {

std::string Archive(int count, std::size_t size) {
  TZipArc arc;
  auto stream = std::make_unique<TMemoryStream>();
  arc.CreateZip(*stream);
  arc.LoadFromStream(std::move(stream));
  arc.StoreFolders = false;
  for (int i = 0; i < count; ++i) {
    TMemoryStream data(std::string(size, static_cast<char>('a' + i)));
    arc.Entries().AddStream("e" + std::to_string(i), 0x20, data, {2020, 1, 2, 3, 4, 6});
  }
  auto out = std::make_unique<TMemoryStream>();
  arc.Rebuild(*out);
  return out->Bytes();
}

std::size_t EndOf(const std::string& bytes) { return bytes.rfind("PK\x05\x06"); }

void Put16(std::string& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
  Put16(bytes, at, static_cast<std::uint16_t>(value & 0xFFFF));
  Put16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::string AsZip64(std::string bytes, const std::function<void(TZip64EndRecord&, TZip64Locator&)>& change) {
  const std::size_t at = EndOf(bytes);
  const TEndRecord end = EndFromBytes(std::string_view(bytes).substr(at));
  TZip64EndRecord z{kZip64EndSignature, 44, 45, 45, 0, 0, end.EntriesOnDisk, end.TotalEntries, end.DirectorySize,
                    end.DirectoryOffset};
  TZip64Locator locator{kZip64LocatorSignature, 0, at, 1};
  if (change) change(z, locator);
  Put16(bytes, at + 8, 0xFFFF), Put16(bytes, at + 10, 0xFFFF);
  Put32(bytes, at + 12, 0xFFFFFFFF), Put32(bytes, at + 16, 0xFFFFFFFF);
  return bytes.insert(at, ToBytes(z) + ToBytes(locator));
}

std::string WithZip64Field(std::size_t field, std::uint64_t value) {
  std::string bytes = Archive(1);
  const std::size_t central = bytes.find("PK\x01\x02"), end = EndOf(bytes);
  std::string extra = "\x01";
  extra += std::string("\0\x08\0", 3);
  for (int i = 0; i < 8; ++i) extra += static_cast<char>(value >> (8 * i) & 0xFF);
  Put32(bytes, central + field, 0xFFFFFFFF);
  Put16(bytes, central + 30, static_cast<std::uint16_t>(extra.size()));
  Put32(bytes, end + 12, static_cast<std::uint32_t>(end - central + extra.size()));
  bytes.insert(central + kCentralFixedSize + 2, extra);  // behind the name "e0"
  return AsZip64(bytes);
}

}  // namespace fernstow
