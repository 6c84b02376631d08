#pragma once
// Files that are not regular files, where the system has them; each returns false where it does not.
#include <string>

namespace fernstow::test {

bool MakeFifo(const std::string& path);
bool MakeSocket(const std::string& path);
// A character device like /dev/null; making one needs the superuser.
bool MakeDevice(const std::string& path);

}  // namespace fernstow::test
