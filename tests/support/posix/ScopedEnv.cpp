#include <cstdlib>

#include "../TempFolder.h"

namespace fernstow::test {

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name), had_(false) {
  if (const char* old = std::getenv(name.c_str())) old_ = old, had_ = true;
  setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (had_) setenv(name_.c_str(), old_.c_str(), 1);
  else unsetenv(name_.c_str());
}

}  // namespace fernstow::test
