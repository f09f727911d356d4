#pragma once
// The 80x25 console model and its operations. Every write acts on the model
// only; a front end shows the model when the program waits or ends.
#include <cstdint>
#include <string_view>

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
// The cursor's scan lines at start-up; bit 5 of the start line hides it.
constexpr std::uint8_t StartupCursorStart = 6, StartupCursorEnd = 7;
constexpr std::uint8_t HiddenCursorBit = 0x20;

struct Cell {
    std::uint8_t ch = ' ';     // code-page-437 byte
    std::uint8_t attr = 7;     // DOS text attribute
};

struct Screen {
    Cell cells[ScreenRows][ScreenColumns];  // [row - 1][column - 1]
    int windowLeft = 1, windowTop = 1, windowRight = ScreenColumns, windowBottom = ScreenRows;
    int cursorX = 1, cursorY = 1;           // screen coordinates, from 1
    std::uint8_t textAttr = 7;
    std::uint8_t startupAttr = 7;           // the attribute found at start-up
    std::uint8_t cursorStart = StartupCursorStart, cursorEnd = StartupCursorEnd;
    // False until the program asks for a shape: the start-up shape is the
    // terminal's own cursor, also when it is hidden and set back.
    bool shapeAsked = false;
    bool ownShapeHidden = false;  // the terminal's own cursor is hidden
};

// The one model of the program.
Screen& TheScreen();
// Back to the state at program start (tests).
void ResetScreen();

void SetColorTextMode();
void SetTextWindow(int x1, int y1, int x2, int y2);
void MoveCursor(int column, int row);
int CursorColumn();
int CursorRow();
void SetForeground(int k);
void SetBackground(int k);
void SetTextAttribute(std::uint8_t a);
std::uint8_t TextAttribute();
void ClearWindow();
void ClearToLineEnd();

// Right-justified in a field of width w; longer output and w = 0 as it is.
void WriteText(std::string_view s, int w = 0);
void WriteNumber(long n, int w = 0);
void WriteFixed(double x, int w, int d);
void NewLine();

// Waits for a key; an extended key gives 0, then its scan code.
std::uint8_t NextKey();

void GetCursorLines(std::uint8_t& start, std::uint8_t& end);
void SetCursorLines(std::uint8_t start, std::uint8_t end);

void ToneOn(int hz);
void ToneOff();
void Pause(int ms);
