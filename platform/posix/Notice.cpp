#include <cstdio>

#include "../Notice.h"

namespace platform {

void ShowWarning(const std::string& text) { std::fprintf(stderr, "알림: %s\n", text.c_str()); }

}  // namespace platform
