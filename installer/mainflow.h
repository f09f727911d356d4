#pragma once
// The installer's main flow and the dialog state it shares.
#include <cstdint>

#include "shortstring.h"

extern ShortString<4> answer;
extern std::uint8_t lastKey;

// The whole life of orvinst: start-up, banner, menu, confirmation, end.
void RunInstaller();
