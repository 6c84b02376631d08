#include "../NonRegularFiles.h"

namespace fernstow::test {

// Windows folders hold no FIFOs, sockets or devices.
bool MakeFifo(const std::string&) { return false; }
bool MakeSocket(const std::string&) { return false; }
bool MakeDevice(const std::string&) { return false; }

}  // namespace fernstow::test
