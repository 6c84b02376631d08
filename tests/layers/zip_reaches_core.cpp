// Must not compile: this layer may not use core/.
#include "core/BackupJob.h"
