// Must not compile: the ignore rules may not use the settings.
#include "settings/Cfg.h"
