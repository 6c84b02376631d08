#pragma once
// The arguments of the commands that take folders, read one way for all of them.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fernstow::cli {

// The arguments of a command that takes folders: its options, then the folders.
struct FolderArgs {
  std::set<std::string> options;     // the options given, each under the first of its spellings
  std::map<std::string, std::string> values;  // the options that take a value, with theirs
  std::vector<std::string> folders;  // full paths, each folder once, as the shell hands them over
};

// Reads `args`: the options of `known` (each a list of spellings, "--quiet" and "-q"), and
// folders that exist; "--" ends the options. An option of `valued` takes the argument after it as
// its value. Sets `why` and gives nullopt when they are wrong.
std::optional<FolderArgs> ParseFolderArgs(const std::vector<std::string>& args,
                                          const std::vector<std::vector<std::string>>& known, std::string& why,
                                          const std::vector<std::string>& valued = {});

}  // namespace fernstow::cli
