#include "../SealedPassword.h"

#include "../Error.h"
#include "lang/English.h"

namespace platform {

std::string SealPassword(const Secret&) { throw fernstow::Error(fernstow::en::kNoPasswordStore); }

Secret UnsealPassword(const std::string&) { throw fernstow::Error(fernstow::en::kNoPasswordStore); }

}  // namespace platform
