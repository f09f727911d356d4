/*
 * Applies text, cursor moves and attributes to one shared model of cells, and passes key reads,
 * tones and pauses to the current front end. Text output ends in PutByte, which fills a cell,
 * advances the cursor and scrolls inside the text window. The cursor is held in screen coordinates
 * from 1, so the window-relative positions of callers are converted on the way in and out.
 * TheScreen hands the same model to other code.
 */
#include "screen.h"

#include <cstdio>
#include <string>

#include "frontend.h"

namespace {
Screen screen;
// The scan code of an extended key, handed out by the next NextKey.
bool scanPending = false;
std::uint8_t pendingScan = 0;

void Scroll(Screen& s)
{
    // Rows count from 1 and indexes from 0, so cells[y] is the row below y; going downwards copies
    // each row before it is overwritten.
    for (int y = s.windowTop; y < s.windowBottom; ++y)
        for (int x = s.windowLeft; x <= s.windowRight; ++x)
            s.cells[y - 1][x - 1] = s.cells[y][x - 1];
    for (int x = s.windowLeft; x <= s.windowRight; ++x)
        s.cells[s.windowBottom - 1][x - 1] = Cell{' ', s.textAttr};
}

void LineFeed(Screen& s)
{
    if (s.cursorY < s.windowBottom)
        ++s.cursorY;
    else
        Scroll(s);
}

void PutByte(Screen& s, std::uint8_t c)
{
    switch (c) {
    case '\r': s.cursorX = s.windowLeft; return;
    case '\n': LineFeed(s); return;
    case '\b': if (s.cursorX > s.windowLeft) --s.cursorX; return;
    case '\a': CurrentFrontEnd().ToneOn(800); CurrentFrontEnd().ToneOff(); return;
    default: break;
    }
    s.cells[s.cursorY - 1][s.cursorX - 1] = Cell{c, s.textAttr};
    if (s.cursorX < s.windowRight) {
        ++s.cursorX;
    } else {
        // The wrap comes at once, not with the next byte: in the full window, a byte written at
        // column 80 of row 25 scrolls and leaves the cursor at column 1 of row 25.
        s.cursorX = s.windowLeft;
        LineFeed(s);
    }
}

void WriteBytes(std::string_view s)
{
    // Checked once per text, before a cell changes, so a program that writes without reading keys
    // still has its interrupts noticed.
    CurrentFrontEnd().CheckInterrupts();
    for (char c : s) PutByte(screen, static_cast<std::uint8_t>(c));
}

void WritePadded(std::string_view s, int w)
{
    CurrentFrontEnd().CheckInterrupts();
    for (int i = static_cast<int>(s.size()); i < w; ++i) PutByte(screen, ' ');
    for (char c : s) PutByte(screen, static_cast<std::uint8_t>(c));
}
}  // namespace

Screen& TheScreen() { return screen; }

void ResetScreen()
{
    screen = Screen{};
    // Otherwise a scan code left from before the reset would be handed out as the next key.
    scanPending = false;
}

void SetColorTextMode()
{
    Screen& s = screen;
    // Bit 7 is dropped: a start-up attribute of 0x87 gives 0x07.
    s.textAttr = s.startupAttr & 0x7F;
    s.windowLeft = 1, s.windowTop = 1, s.windowRight = ScreenColumns, s.windowBottom = ScreenRows;
    for (auto& row : s.cells)
        for (auto& cell : row) cell = Cell{' ', s.textAttr};
    s.cursorX = 1, s.cursorY = 1;
    s.cursorStart = StartupCursorStart, s.cursorEnd = StartupCursorEnd;
    s.shapeAsked = false, s.ownShapeHidden = false;
}

void SetTextWindow(int x1, int y1, int x2, int y2)
{
    // A window that does not fit is ignored whole, and the cursor stays too.
    if (x1 < 1 || x1 > x2 || x2 > ScreenColumns || y1 < 1 || y1 > y2 || y2 > ScreenRows) return;
    screen.windowLeft = x1, screen.windowTop = y1, screen.windowRight = x2, screen.windowBottom = y2;
    screen.cursorX = x1, screen.cursorY = y1;
}

void MoveCursor(int column, int row)
{
    Screen& s = screen;
    // With windowLeft at 10, column 5 is screen column 14; a target outside the window leaves the
    // cursor where it is.
    int x = s.windowLeft + column - 1, y = s.windowTop + row - 1;
    if (column < 1 || row < 1 || x > s.windowRight || y > s.windowBottom) return;
    s.cursorX = x, s.cursorY = y;
}

int CursorColumn() { return screen.cursorX - screen.windowLeft + 1; }
int CursorRow() { return screen.cursorY - screen.windowTop + 1; }

void SetForeground(int k)
{
    // Only the background bits survive, so a k up to 15 also clears bit 7: 0x9F becomes 0x14 with
    // k = 4, but 0x94 with k = 20.
    std::uint8_t a = (screen.textAttr & 0x70) | (k & 0x0F);
    if (k > 15) a |= 0x80;
    screen.textAttr = a;
}

void SetBackground(int k) { screen.textAttr = (screen.textAttr & 0x8F) | ((k & 7) << 4); }

void SetTextAttribute(std::uint8_t a) { screen.textAttr = a; }

std::uint8_t TextAttribute() { return screen.textAttr; }

void ClearWindow()
{
    Screen& s = screen;
    for (int y = s.windowTop; y <= s.windowBottom; ++y)
        for (int x = s.windowLeft; x <= s.windowRight; ++x) s.cells[y - 1][x - 1] = Cell{' ', s.textAttr};
    s.cursorX = s.windowLeft, s.cursorY = s.windowTop;
}

void ClearToLineEnd()
{
    Screen& s = screen;
    for (int x = s.cursorX; x <= s.windowRight; ++x) s.cells[s.cursorY - 1][x - 1] = Cell{' ', s.textAttr};
}

void WriteText(std::string_view s, int w) { WritePadded(s, w); }

void WriteNumber(long n, int w) { WritePadded(std::to_string(n), w); }

void WriteFixed(double x, int w, int d)
{
    char text[400];  // room for the largest double with 20 decimals
    std::snprintf(text, sizeof text, "%.*f", d < 0 ? 0 : d > 20 ? 20 : d, x);
    WritePadded(text, w);
}

void NewLine() { WriteBytes("\r\n"); }

std::uint8_t NextKey()
{
    // The pending scan code goes out before another key is read, so the 0 and its code stay
    // together over two calls.
    if (scanPending) {
        scanPending = false;
        return pendingScan;
    }
    KeyInput k = CurrentFrontEnd().ReadKey();
    switch (k.kind) {
    case KeyInput::Break: BreakProgram();
    case KeyInput::EndOfInput: EndProgram(255);  // no key can come any more
    case KeyInput::Extended:
        scanPending = true;
        pendingScan = k.code;
        return 0;
    case KeyInput::Key: break;
    }
    return k.code;
}

void GetCursorLines(std::uint8_t& start, std::uint8_t& end)
{
    start = screen.cursorStart;
    end = screen.cursorEnd;
}

// Hiding says nothing of the shape, and the start-up lines set back after
// it (HideCursor, then RestoreCursor) show the terminal's own cursor
// again; any other shape set is one the program asks for.
void SetCursorLines(std::uint8_t start, std::uint8_t end)
{
    Screen& s = screen;
    if (start & HiddenCursorBit) {
        if (!s.shapeAsked && !(s.cursorStart & HiddenCursorBit)) s.ownShapeHidden = true;
    } else {
        // From the start-up shape, hiding and then setting 6 and 7 leaves shapeAsked false;
        // setting 6 and 7 without hiding first counts as asking.
        const bool setBack = s.ownShapeHidden && start == StartupCursorStart && end == StartupCursorEnd;
        if (!setBack) s.shapeAsked = true;
        s.ownShapeHidden = false;
    }
    s.cursorStart = start;
    s.cursorEnd = end;
}

void ToneOn(int hz) { CurrentFrontEnd().ToneOn(hz); }
void ToneOff() { CurrentFrontEnd().ToneOff(); }
void Pause(int ms) { CurrentFrontEnd().Pause(ms); }
