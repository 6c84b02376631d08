#include "Zip64.h"

#include <initializer_list>
#include <string_view>

#include "Deflater.h"
#include "ZipError.h"
#include "lang/English.h"

namespace fernstow {
namespace {

constexpr std::uint16_t kZip64FieldId = 0x0001;
constexpr std::size_t kFieldHeader = kExtraHeaderSize;

std::optional<ExtraPlace> FindZip64Field(std::string_view extra) { return FindExtraField(extra, kZip64FieldId); }

std::string Zip64Field(const std::string& values) {
  std::string field;
  AppendU16(field, kZip64FieldId);
  AppendU16(field, static_cast<std::uint16_t>(values.size()));
  return field + values;
}

// The ZIP64 field a central record with `values` needs: the values that reach 0xFFFFFFFF, in the
// format's order; empty when none does.
std::string Zip64FieldFor(const WideValues& values) {
  std::string wide;
  for (const std::uint64_t value : {values.uncompressed, values.compressed, values.offset})
    if (value >= kAllOnes32) AppendU64(wide, value);
  return wide.empty() ? wide : Zip64Field(wide);
}

void RemoveZip64Field(std::string& extra) {
  if (const auto place = FindZip64Field(extra)) extra.erase(place->at, place->size);
}

// The longest extra field a record's 16-bit length can give.
constexpr std::size_t kMaxExtra = 0xFFFF;

// The length field of an extra field that must fit 16 bits: a longer one would cut off the record.
std::uint16_t ExtraLengthOf(const std::string& extra) {
  if (extra.size() > kMaxExtra) throw EZipError(en::kExtraFieldTooLong);
  return static_cast<std::uint16_t>(extra.size());
}

std::uint32_t Narrow(std::uint64_t value) { return value >= kAllOnes32 ? kAllOnes32 : static_cast<std::uint32_t>(value); }

// Takes the values whose 32-bit field holds all ones from the ZIP64 field of `extra`: one after
// another in the format's order, or, in a local header's field, each at its fixed place; false
// when that field is missing or too short for them.
bool FillFromZip64Field(std::string_view extra, std::initializer_list<std::uint64_t*> values, bool fixedPlaces) {
  const auto place = FindZip64Field(extra);
  if (!place) return false;
  const std::string_view data = extra.substr(place->at + kFieldHeader, place->size - kFieldHeader);
  std::size_t at = 0;
  for (std::uint64_t* value : values) {
    const bool wide = *value == kAllOnes32;
    if (wide && at + 8 > data.size()) return false;
    if (wide) *value = ReadU64(data, at);
    if (wide || fixedPlaces) at += 8;
  }
  return true;
}

}  // namespace

std::optional<WideValues> ReadWide(const TCentralDirectoryFile& r) {
  WideValues values{r.UncompressedSize, r.CompressedSize, r.LocalHeaderOffset};
  if (UsesZip64(r) && !FillFromZip64Field(r.Extra, {&values.uncompressed, &values.compressed, &values.offset}, false))
    return std::nullopt;
  return values;
}

// A local header's ZIP64 field holds both sizes at their fixed places, whichever of them overflowed.
std::optional<WideValues> ReadLocalWide(const TLocalFile& local) {
  WideValues values{local.UncompressedSize, local.CompressedSize, 0};
  const bool wide = local.UncompressedSize == kAllOnes32 || local.CompressedSize == kAllOnes32;
  if (wide && !FillFromZip64Field(local.Extra, {&values.uncompressed, &values.compressed}, true)) return std::nullopt;
  return values;
}

bool HasZip64Field(const TLocalFile& local) { return FindZip64Field(local.Extra).has_value(); }

WideValues Wide(const TCentralDirectoryFile& r) {
  return ReadWide(r).value_or(WideValues{r.UncompressedSize, r.CompressedSize, r.LocalHeaderOffset});
}

bool UsesZip64(const TCentralDirectoryFile& r) {
  return r.UncompressedSize == kAllOnes32 || r.CompressedSize == kAllOnes32 || r.LocalHeaderOffset == kAllOnes32;
}

void SetWide(TCentralDirectoryFile& r, const WideValues& values) {
  r.UncompressedSize = Narrow(values.uncompressed);
  r.CompressedSize = Narrow(values.compressed);
  r.LocalHeaderOffset = Narrow(values.offset);
  const std::string field = Zip64FieldFor(values);
  RemoveZip64Field(r.Extra);
  if (!field.empty()) {
    r.Extra += field;
    if (r.VersionNeeded < kZip64Version) r.VersionNeeded = kZip64Version;
  }
  r.ExtraLength = ExtraLengthOf(r.Extra);
}

bool WideFits(const std::string& extra, const WideValues& values) {
  const auto place = FindZip64Field(extra);
  return extra.size() - (place ? place->size : 0) + Zip64FieldFor(values).size() <= kMaxExtra;
}

bool LocalNeedsZip64(std::uint64_t length) { return DeflateBound(length) >= kAllOnes32; }

void MakeLocalZip64(TLocalFile& local) {
  RemoveZip64Field(local.Extra);
  local.Extra += Zip64Field(std::string(16, '\0'));
  local.ExtraLength = ExtraLengthOf(local.Extra);
  local.VersionNeeded = kZip64Version;
}

void SetLocalSizes(TLocalFile& local, std::uint64_t uncompressed, std::uint64_t compressed) {
  const auto place = FindZip64Field(local.Extra);
  if (!place) {
    if (uncompressed >= kAllOnes32 || compressed >= kAllOnes32) throw EZipError(en::kSizesOutgrewHeader);
    local.UncompressedSize = static_cast<std::uint32_t>(uncompressed);
    local.CompressedSize = static_cast<std::uint32_t>(compressed);
    return;
  }
  if (place->size - kFieldHeader < 16) throw EZipError(en::kZip64FieldShort);
  local.UncompressedSize = local.CompressedSize = kAllOnes32;
  std::string sizes;
  AppendU64(sizes, uncompressed);
  AppendU64(sizes, compressed);
  local.Extra.replace(place->at + kFieldHeader, sizes.size(), sizes);
}

}  // namespace fernstow
