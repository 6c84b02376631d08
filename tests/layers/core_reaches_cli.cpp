// Must not compile: this layer may not use cli/.
#include "cli/Commands.h"
