// Must not compile: the archive component may not use the settings.
#include "settings/Cfg.h"
