// What pure code may include: the C++ library and the pure layers.
#include <string>

#include "config.h"
#include "frame.h"

std::string PureProbe() { return {}; }
