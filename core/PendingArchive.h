#pragma once
// A new archive written under a temporary name in the folder of its final name (ArchiveNaming.h),
// held while it is written, so that no other writer opens it and no other backup takes it for
// one left behind. Keep flushes it and gives it the final name, or when a file has that name the
// next free number: it never replaces a file. Not kept, the file is removed when the object goes.
#include <functional>
#include <string>

#include "platform/File.h"

namespace fernstow {

inline constexpr char kUnverifiedSuffix[] = ".unverified";

class PendingArchive {
 public:
  enum class Readers { AsUsual, OwnerOnly };

  // Creates the empty file; throws SystemError naming the final path when it cannot be made.
  PendingArchive(std::string finalPath, Readers readers);
  ~PendingArchive();
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  // Where the archive is: its temporary name, or once kept its final one.
  const std::string& Path() const { return path_; }
  platform::FileId Id() const { return file_.Id(); }
  // Another handle to write the archive through; its failures name the final path.
  platform::File Writer() const { return file_.Duplicate(); }
  // Throws SystemError when no final name can be given; the file then keeps a name of its own
  // that no backup takes or removes (or where even that cannot be given, the temporary one).
  void Keep();
  // Gives the archive the final name with kUnverifiedSuffix behind it, and "-2", "-3"... when
  // that is taken: a name that says the archive failed verification, and that no backup takes
  // or removes. Throws SystemError when none can be given; the file then is kept as by Keep.
  void KeepUnverified();

 private:
  void MoveToFreeName(const std::string& first, const std::function<std::string(int attempt)>& next);
  void Rescue(const std::string& suffix) noexcept;

  std::string finalPath_;
  std::string path_;
  platform::File file_;  // held until the object goes
  bool kept_ = false;
};

}  // namespace fernstow
