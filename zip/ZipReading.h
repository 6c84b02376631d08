#pragma once
// Reading an archive: where its directory is, what it holds, and whether it can be trusted.
#include <functional>

#include "Stream.h"
#include "ZipDirectory.h"

namespace fernstow {

struct ArchiveRead {
  ZipDirectory directory;
  bool isZipFile = false;    // read as an archive
  bool badEntries = false;   // an entry has no local header, or the directory is damaged or was found by a scan
  bool foundByScan = false;  // there was no end record: the local headers were scanned
  // The directory's records run into the end records or do not fill the size they give.
  bool damagedDirectory = false;
  bool appendable = true;  // false when part of the file could not be read and must not be overwritten
};

// Called once per entry while the central directory is read and once more while the local headers
// are checked: the entry's index and the count of entries.
using OnEntryRead = std::function<void(int current, int total)>;

// Reads `stream`. A file that cannot be read throws; one that is no archive gives isZipFile false.
ArchiveRead ReadArchive(TStream& stream, const OnEntryRead& onEntry);

}  // namespace fernstow
