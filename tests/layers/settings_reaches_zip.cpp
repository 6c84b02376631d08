// Must not compile: this layer may not use zip/.
#include "zip/ZipArc.h"
