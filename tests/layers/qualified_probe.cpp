// A host header by its path from the top, in a pure target.
#include "platform/posix/signals.h"
