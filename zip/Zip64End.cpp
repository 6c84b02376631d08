#include "Zip64End.h"

#include <algorithm>
#include <limits>

#include "Zip64.h"

namespace fernstow {
namespace {

constexpr std::uint64_t kAllOnes16 = 0xFFFF;

bool NeedsZip64End(const DirectoryPlace& place) {
  return place.count > kAllOnes16 || place.size >= kAllOnes32 || place.offset >= kAllOnes32;
}

std::optional<DirectoryPlace> Trusted(const TZip64EndRecord& z, std::uint64_t endAt) {
  if (z.Signature != kZip64EndSignature) return std::nullopt;
  if (z.DirectoryOffset > endAt || z.DirectorySize > endAt - z.DirectoryOffset) return std::nullopt;
  const std::uint64_t most = std::min<std::uint64_t>(z.DirectorySize / kCentralFixedSize, std::numeric_limits<int>::max());
  if (z.EntriesOnDisk > most) return std::nullopt;
  return DirectoryPlace{z.EntriesOnDisk, z.DirectorySize, z.DirectoryOffset, false, endAt};
}

}  // namespace

std::optional<DirectoryPlace> ReadDirectoryPlace(TStream& stream, std::uint64_t endAt, const TEndRecord& end) {
  const DirectoryPlace classic{end.EntriesOnDisk, end.DirectorySize, end.DirectoryOffset, true, endAt};
  if (endAt < kZip64LocatorSize) return classic;
  const std::uint64_t locatorAt = endAt - kZip64LocatorSize;
  const TZip64Locator locator = LocatorFromBytes(stream.ReadAt(locatorAt, kZip64LocatorSize));
  if (locator.Signature != kZip64LocatorSignature) return classic;
  if (locator.EndOffset > locatorAt || locatorAt - locator.EndOffset < kZip64EndSize) return std::nullopt;
  return Trusted(Zip64EndFromBytes(stream.ReadAt(locator.EndOffset, kZip64EndSize)), locator.EndOffset);
}

std::string Zip64EndRecords(const DirectoryPlace& place) {
  if (!NeedsZip64End(place)) return {};
  TZip64EndRecord z;
  z.Signature = kZip64EndSignature;
  z.RecordSize = kZip64EndSize - 12;
  z.VersionMadeBy = z.VersionNeeded = kZip64Version;
  z.EntriesOnDisk = z.TotalEntries = place.count;
  z.DirectorySize = place.size;
  z.DirectoryOffset = place.offset;
  TZip64Locator locator;
  locator.Signature = kZip64LocatorSignature;
  locator.EndOffset = place.offset + place.size;
  locator.TotalDisks = 1;
  return ToBytes(z) + ToBytes(locator);
}

void SetClassicEnd(TEndRecord& end, const DirectoryPlace& place) {
  end.Signature = kEndSignature;
  end.EntriesOnDisk = end.TotalEntries = static_cast<std::uint16_t>(std::min(place.count, kAllOnes16));
  end.DirectorySize = static_cast<std::uint32_t>(std::min<std::uint64_t>(place.size, kAllOnes32));
  end.DirectoryOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(place.offset, kAllOnes32));
}

}  // namespace fernstow
