#include <cstdio>

#include "../Notice.h"
#include "lang/Korean.h"

namespace platform {

void ShowWarning(const std::string& text) { std::fprintf(stderr, "%s: %s\n", fernstow::ko::kNotice, text.c_str()); }

}  // namespace platform
