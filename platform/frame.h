#pragma once
// The model and what the terminal shows now -> the bytes that make the
// terminal show the model. Pure: the caller sends the bytes.
#include <cstdint>
#include <string>

#include "screen.h"

// What the terminal shows, as far as the frames sent so far made it.
struct TerminalView {
    bool valid = false;          // false: unknown (start, resize, resume): redraw all
    int columns = ScreenColumns, rows = ScreenRows;  // the terminal's size
    Cell cells[ScreenRows][ScreenColumns];
    std::uint8_t pen = 0;        // the SGR colours in force
    bool penKnown = false;
    int cursorX = 0, cursorY = 0;  // 1-based; 0: unknown
    int cursorVisible = -1;      // -1 unknown, 0 hidden, 1 shown
    int cursorStyle = -1;        // the DECSCUSR value in force; -1 none sent
    bool styleEverSet = false;   // a DECSCUSR was sent since start
    bool cursorStyles = true;    // false where the terminal has no DECSCUSR (Linux console)
};

// Forgets what the terminal shows (after a resize, or when the terminal
// was someone else's for a while): the next frame redraws everything.
void InvalidateView(TerminalView& view, int columns, int rows);

// Appends to out what turns view into the model, and updates view.
// lastFrame: the terminal cursor goes to the model cursor even while that
// is hidden, and its look is left to the restore that follows.
void EncodeFrame(const Screen& model, TerminalView& view, std::string& out, bool lastFrame = false);

// The SGR colours of a DOS attribute, complete ("\x1b[0;34;47m").
std::string AttributeSgr(std::uint8_t attr);

// Default colours, a visible cursor in the terminal's own shape when one
// was set, autowrap back on.
std::string RestoreSequence(const TerminalView& view);
