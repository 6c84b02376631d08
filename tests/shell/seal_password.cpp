// seal_password PASSWORD: prints the password sealed for the user as the settings file keeps it,
// so that a test can set up what the settings dialog would have stored.
#include <cstdio>
#include <string>

#include "platform/Console.h"
#include "platform/SealedPassword.h"

int main(int argc, char** argv) {
  std::vector<std::string> args = platform::Arguments(argc, argv);
  if (args.size() != 2) return 2;
  std::printf("%s\n", platform::SealPassword(platform::Secret(std::move(args[1]))).c_str());
  return 0;
}
