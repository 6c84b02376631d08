#include "FolderArgs.h"

#include <algorithm>

#include "lang/English.h"
#include "platform/FileSystem.h"
#include "text/PathText.h"

namespace fernstow::cli {
namespace {

// The first spelling of the option `arg` is one of; "" when it is none of `known`.
std::string OptionOf(const std::string& arg, const std::vector<std::vector<std::string>>& known) {
  for (const auto& spellings : known)
    if (std::find(spellings.begin(), spellings.end(), arg) != spellings.end()) return spellings.front();
  return "";
}

}  // namespace

std::optional<FolderArgs> ParseFolderArgs(const std::vector<std::string>& args,
                                          const std::vector<std::vector<std::string>>& known, std::string& why,
                                          const std::vector<std::string>& valued) {
  FolderArgs parsed;
  bool options = true;  // until "--", after which every argument is a folder
  for (auto each = args.begin(); each != args.end(); ++each) {
    const std::string& arg = *each;
    const std::string option = options ? OptionOf(arg, known) : "";
    if (options && arg == "--") options = false;
    else if (options && std::ranges::count(valued, arg) > 0) {
      if (std::next(each) == args.end()) why = en::OptionNeedsValue(arg);
      else parsed.values[arg] = *++each;
    }
    else if (!option.empty()) parsed.options.insert(option);
    else if (options && arg.starts_with('-')) why = en::UnknownOption(arg);
    else if (!platform::FolderExists(arg)) why = en::NotAFolder(arg);
    // A folder named twice, in whatever form, is one folder of the selection.
    else if (const std::string full = platform::FullPath(arg);
             std::none_of(parsed.folders.begin(), parsed.folders.end(),
                          [&](const std::string& folder) { return SamePath(folder, full); }))
      parsed.folders.push_back(full);
  }
  if (parsed.folders.empty() && why.empty()) why = en::kNoFolderGiven;
  if (!why.empty()) return std::nullopt;
  return parsed;
}

}  // namespace fernstow::cli
