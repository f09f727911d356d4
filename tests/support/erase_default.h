#pragma once
// A terminal without bce: erasing leaves cells in the terminal's own
// background. libvterm erases in the current colours, so each erase (ED,
// EL, ECH) is played to it between a cursor save, the default background
// and a cursor restore, which puts the pen back.
#include <string>
#include <string_view>

// bytes as such a terminal takes them; carry keeps a sequence cut at the
// end of one piece of output for the next.
std::string EraseInDefaultColours(std::string_view bytes, std::string& carry);
