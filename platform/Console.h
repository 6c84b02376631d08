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
// From now on an interrupt (Ctrl-C, a request to terminate, a closed terminal) only sets a flag
// that Interrupted() reads, so the command can stop in order and leave nothing half-done; and
// output to a closed pipe fails as an error instead of ending the process.
void CatchInterrupts();
bool Interrupted();

}  // namespace platform
