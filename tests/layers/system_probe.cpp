// A system header in a pure target.
#include <unistd.h>

long SystemProbe() { return sysconf(_SC_PAGESIZE); }
