#include "../Unreadable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

namespace fernstow::test {

// Mode 000 keeps others out, but not the superuser, whom nothing keeps from an ordinary file:
// a link to a kernel setting that may only be written stands in for it there.
Unreadable::Unreadable(const std::string& path) : handle_(0) {
  const bool made = ::geteuid() == 0 ? ::symlink("/proc/sys/vm/drop_caches", path.c_str()) == 0
                                     : ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0)) == 0;
  if (!made) throw std::runtime_error("cannot make an unreadable file at " + path);
}

Unreadable::~Unreadable() = default;

}  // namespace fernstow::test
