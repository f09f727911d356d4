// A host header, bare, in a pure target: not on its include path.
#include "signals.h"
