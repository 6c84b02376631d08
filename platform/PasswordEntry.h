#pragma once
// Where the command line reads a password from: the terminal without echo, or a file that only its
// owner can read. Never from the arguments, which other users see, nor from the settings file.
#include <optional>
#include <string>

#include "Secret.h"

namespace platform {

// Shows `prompt` on the controlling terminal and reads one line with the echo off; nullopt when
// the process has no terminal. Throws Error when the reading fails or is interrupted.
std::optional<Secret> AskPassword(const std::string& prompt);

// The first line of `path`, its line break left out. Throws Error when the file cannot be read,
// or when anyone but its owner, this user, may read or write it.
Secret ReadPasswordFile(const std::string& path);

}  // namespace platform
