#pragma once
// Reading a finished archive back from its file, as any reader would, to learn that it holds
// what was written: the directory found from the end record (and the ZIP64 records where they
// are), every entry's central record as written, its local header in agreement, and its data
// inflating to the CRC-32 and sizes recorded.
#include <string>
#include <thread>

#include "BusyWait.h"
#include "ZipArc.h"
#include "platform/Secret.h"

namespace fernstow {

// Throws EZipError naming the first entry found to differ, or the archive when its directory
// does not read back; SystemError when the file cannot be read. The entries are checked on
// `threads` threads, the caller's among them, each with its own handle on the file. `busy` is
// called on the caller's thread at every piece it reads and while it waits for the others; what
// it throws stops them all and is raised. Encrypted entries are read with `password`: the
// verifier, the code of their ciphertext and their data inflated; without it they fail.
void VerifyArchive(const std::string& path, const TZipArc::TEntries& written,
                   unsigned threads = std::thread::hardware_concurrency(), const Busy& busy = {},
                   const platform::Secret& password = {});

}  // namespace fernstow
