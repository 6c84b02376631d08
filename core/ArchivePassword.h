#pragma once
// The archives' password as each carrier takes it: typed twice when new, or the one the settings
// keep sealed for the menu's backups.
#include <cstddef>

#include "lang/Language.h"
#include "platform/Secret.h"
#include "settings/Cfg.h"

namespace fernstow {

// The longest password, in UTF-8 bytes, that 7-Zip takes for these archives.
inline constexpr std::size_t kLongestPassword = 99;

enum class NewPassword { Fine, Empty, Different, TooLong };
// Two entries of a new password: an empty one, two that differ, or one that 7-Zip would not open
// the archive with, are refused.
NewPassword CheckNewPassword(const platform::Secret& first, const platform::Secret& second);

// The password a backup from the menu encrypts with: none without the Encrypt setting, the stored
// one, unsealed, with it. With Encrypt and no password stored it throws Error, in `language`,
// before anything is written.
platform::Secret StoredPassword(const TCfg& cfg, Language language);

}  // namespace fernstow
