#pragma once
#include <string>
#include <vector>

namespace platform {

// The command's arguments as UTF-8, the program name first.
std::vector<std::string> Arguments(int argc, char** argv);
// Makes stdout and stderr take UTF-8 text.
void PrepareConsole();
// True when stderr is a terminal, where a progress line may be redrawn in place.
bool ErrorIsTerminal();

}  // namespace platform
