// A small driver of the archive component for the shell tests, which hand what it writes to
// other archivers:
//   zip_tool create ARCHIVE
//   zip_tool add ARCHIVE [--threads=N] NAME=FILE...
//                                               add each file under NAME (its folders too); @LIST
//                                               stands for the NAME=FILE lines of the file LIST;
//                                               N threads deflate each large file (1: one stream)
//   zip_tool remove ARCHIVE NAME [rebuild|temp] remove in place, or by rebuilding in memory or
//                                               through a temporary file
//   zip_tool comment ARCHIVE [LINE...]          set the archive comment
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Console.h"
#include "zip/ZipArc.h"

namespace {

using namespace fernstow;

constexpr std::string_view kThreads = "--threads=";

int Usage() {
  std::fputs("usage: zip_tool create|add|remove|comment ARCHIVE ...\n", stderr);
  return 2;
}

// The NAME=FILE pairs of the arguments, those of each @LIST file in its place.
std::vector<std::string> Pairs(const std::vector<std::string>& args) {
  std::vector<std::string> pairs;
  for (const std::string& arg : args) {
    if (!arg.starts_with('@')) {
      pairs.push_back(arg);
      continue;
    }
    std::ifstream list(arg.substr(1));
    if (!list) throw EZipError("no list " + arg.substr(1));
    for (std::string line; std::getline(list, line);) pairs.push_back(line);
  }
  return pairs;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() < 3) return Usage();
  const std::string& command = args[1];
  const std::string& archive = args[2];
  std::vector<std::string> rest(args.begin() + 3, args.end());
  TZipArc arc;
  if (!rest.empty() && rest[0].starts_with(kThreads)) {
    arc.SetDeflateThreads(static_cast<unsigned>(std::stoul(rest[0].substr(kThreads.size()))));
    rest.erase(rest.begin());
  }
  if (command == "create") {
    TFileStream file(archive, platform::OpenMode::Create);
    arc.CreateZip(file);
    return 0;
  }
  arc.Open(archive);
  if (!arc.IsZipFile()) throw EZipError(archive + " is not an archive");
  if (command == "add") {
    TZipArc::TBatch batch(arc);  // one directory at the end, however many files
    for (const std::string& pair : Pairs(rest)) {
      const auto eq = pair.find('=');
      if (eq == std::string::npos) return Usage();
      if (!arc.AddFile(pair.substr(eq + 1), pair.substr(0, eq))) throw EZipError("no file " + pair.substr(eq + 1));
    }
    batch.End();
  } else if (command == "remove" && !rest.empty()) {
    const int index = arc.Entries().IndexOf(rest[0]);
    if (index < 0) throw EZipError("no entry " + rest[0]);
    if (rest.size() > 1) arc.SaveMethod = RebuildAll;
    arc.UseTempFiles = rest.size() > 1 && rest[1] == "temp";
    arc.Entries().Remove(index);
  } else if (command == "comment") {
    arc.SetComment(rest);
  } else {
    return Usage();
  }
  arc.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(platform::Arguments(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "zip_tool: %s\n", error.what());
    return 1;
  }
}
