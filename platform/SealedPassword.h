#pragma once
// The archives' password as the settings file keeps it: sealed by the system for the current user
// (Windows' data protection), as text, so that neither the file nor a copy of it on another
// account or machine gives it away. Linux has no such store: the command line never stores a
// password, and both functions throw Error there.
#include <string>

#include "Secret.h"

namespace platform {

std::string SealPassword(const Secret& password);
// Throws Error when `sealed` was sealed for another user or machine, or is damaged.
Secret UnsealPassword(const std::string& sealed);

}  // namespace platform
