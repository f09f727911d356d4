#pragma once
// The questions put to the terminal at start-up and its answers, told
// apart from the keys typed meanwhile. Pure: the host sends the question
// and hands over what comes back.
#include <string>
#include <string_view>

#include "termcaps.h"

// The cursor colour (OSC 12), then the device attributes (DA1), which
// every terminal answers, and answers last: once that answer is in, no
// other is still coming.
inline constexpr std::string_view CursorColourQuestion = "\x1b]12;?\a\x1b[c";

struct TerminalAnswers {
    bool complete = false;  // the device attributes came: nothing more will
    CapString cursorColour;  // the colour as the terminal named it; empty: not told
    CapString terminator;    // the end of its answer, BEL or ST, given back the same
    std::string keys;        // the bytes that are no answer: keys typed meanwhile
};

// Sorts out what came so far. An answer cut off at the end is held back
// while the reading goes on; once the waiting is over (final), it is
// handed on with the keys, for the key decoder to drop.
TerminalAnswers SortAnswers(std::string_view bytes, bool final);

// Sets the cursor colour the terminal reported, exactly as it named it.
CapString CursorColourRestore(const TerminalAnswers& answers);

// A terminal that reported its cursor colour takes one and gets its own
// back: the program then needs no cursor of its own.
void UseAnswers(TerminalCaps& caps, const TerminalAnswers& answers);
