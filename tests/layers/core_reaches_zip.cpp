// Must compile: the backup engine uses the archive component.
#include "zip/ZipArc.h"
