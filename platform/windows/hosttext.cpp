/*
 * Picks the Windows wording out of a text kept per host.
 */
#include "options.h"

std::string_view ForThisHost(const HostText& text) { return text.windows; }
