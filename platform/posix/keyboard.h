#pragma once
// A terminal's keyboard read raw: each key as it is typed, never echoed.
#include <termios.h>

// The modes that read keys one by one, unechoed and unchanged;
// keepSignals leaves Ctrl-C and Ctrl-Z to the terminal as signals.
termios RawKeyboardModes(const termios& saved, bool keepSignals);
// tcsetattr once the output already sent has gone out, retried after a signal.
void SetTerminalModes(int fd, const termios& modes);
// ESCDELAY from the environment: milliseconds after a lone Esc, or the default.
int EscDelayFromEnvironment();
