#include "Cfg.h"

#include <algorithm>

#include "text/PathText.h"
#include "text/WholeNumber.h"

namespace fernstow {

const std::array<FlagKey, 24> kFlagKeys = {{
    {"CBuilder", &TCfg::CBuilder, true},
    {"CBuilder1", &TCfg::CBuilder1, true},
    {"CBuilder2", &TCfg::CBuilder2, true},
    {"CBuilder3", &TCfg::CBuilder3, true},
    {"CBuilder4", &TCfg::CBuilder4, false},
    {"CBuilder5", &TCfg::CBuilder5, false},
    {"VC", &TCfg::VC, true},
    {"VC1", &TCfg::VC1, true},
    {"VC2", &TCfg::VC2, true},
    {"VC3", &TCfg::VC3, true},
    {"VC4", &TCfg::VC4, false},
    {"VC5", &TCfg::VC5, false},
    {"VC6", &TCfg::VC6, true},
    {"Delphi", &TCfg::Delphi, true},
    {"Delphi1", &TCfg::Delphi1, false},
    {"Delphi2", &TCfg::Delphi2, false},
    {"Delphi3", &TCfg::Delphi3, false},
    {"User", &TCfg::User, true},
    {"UserZip", &TCfg::UserZip, true},
    {"UserExe", &TCfg::UserExe, false},
    {"UserTmp", &TCfg::UserTmp, true},
    {"Verify", &TCfg::Verify, true},
    {"GitIgnore", &TCfg::GitIgnore, false},
    {"Encrypt", &TCfg::Encrypt, false},
}};

const std::array<TextKey, 5> kTextKeys = {{
    {"Ext", &TCfg::Ext},
    {"Dir", &TCfg::Dir},
    {"BackupDir", &TCfg::BackupDir},
    {"Password", &TCfg::Password},
    {"ProtectedPassword", &TCfg::ProtectedPassword},
}};

const std::array<CountKey, 1> kCountKeys = {{
    {"Keep", &TCfg::Keep, 0},
}};

std::optional<int> ReadCount(std::string_view text) {
  const std::string digits = TrimControls(text);
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  return ReadWholeNumber(digits);  // nullopt past the largest number
}

TCfg DefaultCfg() {
  TCfg cfg;
  for (const auto& key : kFlagKeys) cfg.*key.field = key.byDefault;
  for (const auto& key : kCountKeys) cfg.*key.field = key.byDefault;
  return cfg;
}

// The defaults from the start: a first load that fails must not leave every rule switched off.
TCfg Cfg = DefaultCfg();

}  // namespace fernstow
