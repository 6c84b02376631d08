#include "ArchivePassword.h"

#include "lang/English.h"
#include "lang/Korean.h"
#include "platform/Error.h"
#include "platform/SealedPassword.h"

namespace fernstow {

NewPassword CheckNewPassword(const platform::Secret& first, const platform::Secret& second) {
  if (first.Empty()) return NewPassword::Empty;
  if (first.Bytes().size() > kLongestPassword) return NewPassword::TooLong;
  return first == second ? NewPassword::Fine : NewPassword::Different;
}

platform::Secret StoredPassword(const TCfg& cfg, Language language) {
  if (!cfg.Encrypt) return {};
  if (cfg.ProtectedPassword.empty())
    throw Error(language == Language::Korean ? ko::kNoStoredPassword : en::kNoStoredPassword);
  return platform::UnsealPassword(cfg.ProtectedPassword);
}

}  // namespace fernstow
