// Must not compile: this layer may not use settings/.
#include "settings/Cfg.h"
