// Must not compile: this layer may not use text/.
#include "text/PathText.h"
