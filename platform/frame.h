#pragma once
// The model and what the terminal shows now -> the bytes that make the
// terminal show the model. Pure: the caller sends the bytes.
#include <cstdint>
#include <string>

#include "screen.h"
#include "termcaps.h"

// What the terminal shows, as far as the frames sent so far made it.
struct TerminalView {
    TerminalCaps caps;           // what the terminal can show
    bool valid = false;          // false: unknown (start, resize, resume): redraw all
    int columns = ScreenColumns, rows = ScreenRows;  // the terminal's size
    int originX = 0, originY = 0;  // the model cell at the terminal's top left, from 0
    Cell cells[ScreenRows][ScreenColumns];
    bool rowPainted[ScreenRows] = {};  // false: may still show the terminal's own background
    std::uint8_t pen = 0;        // the SGR attributes in force
    bool penKnown = false;
    bool lineDrawing = false;    // the line-drawing set is in force
    int cursorX = 0, cursorY = 0;  // 1-based; 0: unknown
    int cursorVisible = -1;      // -1 unknown, 0 hidden, 1 shown
    int cursorStyle = -1;        // the DECSCUSR value in force, 0 the terminal's own; -1 unknown
    bool styleEverSet = false;   // a DECSCUSR was sent since start
    int cursorColour = -1;       // the DOS colour of the cursor; -1 none sent
    bool colourEverSet = false;  // an OSC 12 was sent since start
    // The cell the program shows as the cursor itself (caps.ownCursor), in
    // terminal positions, 1-based; 0: none. Its own look, for the restore.
    int ownCursorX = 0, ownCursorY = 0;
    Cell ownCursorCell;
};

// Forgets what the terminal shows (after a resize, or when the terminal
// was someone else's for a while): the next frame redraws everything.
void InvalidateView(TerminalView& view, int columns, int rows);

// Appends to out what turns view into the model, and updates view. A
// terminal smaller than the model shows the part that holds a visible
// cursor: the top-left part while the cursor is in it.
// lastFrame: the terminal cursor goes to the model cursor even while that
// is hidden, and its look is left to the restore that follows.
void EncodeFrame(const Screen& model, TerminalView& view, std::string& out, bool lastFrame = false);

// The SGR colours of a DOS attribute, complete ("\x1b[0;34;47m").
std::string AttributeSgr(std::uint8_t attr);
// What a terminal without colour shows for an attribute, as the monochrome
// adapter did: the attribute of that look on a colour screen (0x07 normal,
// 0x01 underline, 0x70 reverse, 0x08 bold, 0x80 blink, combined).
std::uint8_t MonochromeLook(std::uint8_t attr);
// The DOS colour the cursor is given on a cell of that attribute: its
// character's, as the hardware cursor had, or where that is the cell's
// background, one that stands out from it.
int CursorColour(std::uint8_t attr);
// How the program shows the cursor on a cell of that attribute where the
// terminal's cursor cannot be relied on: the cell's colours swapped, and
// where they are the same, one that stands out behind the character.
std::uint8_t OwnCursorLook(std::uint8_t attr);

// The cell drawn as the program's own cursor in its own look again, default
// colours and character set, a visible cursor in the terminal's own shape
// and colour where they were changed, autowrap back on.
std::string RestoreSequence(const TerminalView& view);
// The restore, then the terminal cursor to the start of the line after
// the model cursor's, where the shell's prompt may follow.
std::string LeaveSequence(const Screen& model, const TerminalView& view);
