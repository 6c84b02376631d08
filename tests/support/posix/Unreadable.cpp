#include "../Unreadable.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace fernstow::test {

Unreadable::Unreadable(const std::string& path) : handle_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (handle_ < 0 || ::bind(static_cast<int>(handle_), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("cannot make a socket at " + path);
}

Unreadable::~Unreadable() { ::close(static_cast<int>(handle_)); }

}  // namespace fernstow::test
