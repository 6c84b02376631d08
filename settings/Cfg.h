#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace fernstow {

// Every setting of the system, named after its key in the settings file.
struct TCfg {
  bool CBuilder = false, CBuilder1 = false, CBuilder2 = false, CBuilder3 = false, CBuilder4 = false,
       CBuilder5 = false;
  bool VC = false, VC1 = false, VC2 = false, VC3 = false, VC4 = false, VC5 = false, VC6 = false;
  bool Delphi = false, Delphi1 = false, Delphi2 = false, Delphi3 = false;
  bool User = false, UserZip = false, UserExe = false, UserTmp = false;
  bool Verify = false;  // read the archive back before it takes its name
  bool GitIgnore = false;  // leave out what the project's git ignore files leave out
  bool Encrypt = false;    // encrypt the archives (AES-256) with the user's password
  // Password is the old dialog's key, kept as it was and never used; the archives' password is
  // stored only sealed by the system for the current user, as text.
  std::string Ext, Dir, BackupDir, Password, ProtectedPassword;
  int Keep = 0;  // archives of a project kept in the folder of a new one, the newest first; 0 keeps all
};

// The one process-wide settings record: the defaults until loaded.
extern TCfg Cfg;

struct FlagKey {
  const char* name;
  bool TCfg::*field;
  bool byDefault;
};

struct TextKey {
  const char* name;
  std::string TCfg::*field;
};

// A whole number of 0 or more.
struct CountKey {
  const char* name;
  int TCfg::*field;
  int byDefault;
};

// The keys in the order in which they are read and written: the 24 flags, the 5 texts, then the count.
extern const std::array<FlagKey, 24> kFlagKeys;
extern const std::array<TextKey, 5> kTextKeys;
extern const std::array<CountKey, 1> kCountKeys;

// A count as typed or written by hand: decimal digits alone, blanks and control characters around
// them aside, up to the largest 32-bit number. Anything else, a sign or "0x10" too, gives nullopt,
// and the key keeps its default.
std::optional<int> ReadCount(std::string_view text);

// The settings as they stand with no settings file.
TCfg DefaultCfg();

}  // namespace fernstow
