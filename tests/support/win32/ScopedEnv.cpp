#include <cstdlib>

#include "../TempFolder.h"
#include "platform/Text.h"

namespace fernstow::test {
namespace {

std::wstring W(const std::string& s) {
  const auto u = platform::Utf8ToUtf16(s);
  return std::wstring(u.begin(), u.end());
}

}  // namespace

ScopedEnv::ScopedEnv(const std::string& name, const std::string& value) : name_(name), had_(false) {
  if (const wchar_t* old = _wgetenv(W(name).c_str())) {
    const std::wstring w = old;
    old_ = platform::Utf16ToUtf8(std::u16string(w.begin(), w.end()));
    had_ = true;
  }
  _wputenv_s(W(name).c_str(), W(value).c_str());
}

ScopedEnv::~ScopedEnv() { _wputenv_s(W(name_).c_str(), had_ ? W(old_).c_str() : L""); }

}  // namespace fernstow::test
