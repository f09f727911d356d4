// The frame encoder, checked byte for byte where the size matters and
// against a terminal emulator for what the frames show.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "cp437.h"
#include "emulator.h"
#include "frame.h"

namespace {
// x and y count from 1, and text holds CP437 bytes, one per cell, not UTF-8. Nothing wraps or
// clips, so the text has to fit in its row.
void Put(Screen& s, int x, int y, std::string_view text, std::uint8_t attr)
{
    for (char c : text) s.cells[y - 1][x++ - 1] = Cell{std::uint8_t(c), attr};
}

// The view remembers what the terminal was last sent, so each Frame() after the first gives only
// the difference. view and terminal must therefore see the same bytes in the same order.
struct FrameTest : ::testing::Test {
    Screen model;
    TerminalView view;
    Emulator terminal;

    std::string Frame(bool last = false)
    {
        std::string out;
        EncodeFrame(model, view, out, last);
        terminal.Play(out);
        return out;
    }
};

TEST_F(FrameTest, FirstFrameOfAMostlyBlankScreenIsSmall)
{
    Put(model, 3, 2, "\xaf Orvilline Installation \xae", 12);
    Put(model, 23, 7, "1 VideoMode", 15);
    model.cursorX = 23, model.cursorY = 8;
    std::string out = Frame();
    // The screen has 2000 cells, so this limit holds only if the blank ones come from the erase
    // and are not sent as spaces.
    EXPECT_LT(out.size(), 120u);
    EXPECT_NE(out.find("\x1b[H\x1b[J"), std::string::npos);
    terminal.ExpectShows(model);
    EXPECT_TRUE(terminal.cursorVisible);
    EXPECT_EQ(std::string::npos, out.find(" q"));  // the start-up shape: the terminal's own
}

TEST_F(FrameTest, NothingChangedSendsNothing)
{
    Frame();
    // Model and view agree after the first frame, so not even a cursor move or a colour may be
    // repeated.
    EXPECT_EQ("", Frame());
}

TEST_F(FrameTest, TypedCharacterWithTheCursorOnItsCellIsJustItsBytes)
{
    Put(model, 30, 10, "name", 0x1F);
    // "name" fills columns 30 to 33, so the terminal's cursor already stands on 34 in the right
    // colours. Printing the character also moves it to 35, where the model wants it next, so no
    // escape sequence is needed.
    model.cursorX = 34, model.cursorY = 10;
    Frame();
    Put(model, 34, 10, "x", 0x1F);
    model.cursorX = 35;
    EXPECT_EQ("x", Frame());
    Put(model, 35, 10, "\x81", 0x1F);
    model.cursorX = 36;
    EXPECT_EQ("ü", Frame());
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, CursorMovesAreShort)
{
    Put(model, 30, 10, "directory.ma", 0x1F);  // a field of 12 columns
    model.cursorX = 35, model.cursorY = 10;
    Frame();
    struct Move {
        int x;
        // Three bytes are enough for a single step such as ESC [ C, or for a carriage return to
        // column 1. Eight are enough for a full position such as ESC [10;30H.
        std::size_t most;
    } moves[] = {{36, 3}, {35, 3}, {30, 8}, {42, 8}, {41, 3}, {30, 8}, {1, 3}, {80, 8}};
    for (Move m : moves) {
        model.cursorX = m.x;
        EXPECT_LE(Frame().size(), m.most) << m.x;
        terminal.ExpectShows(model);
    }
    model.cursorX = 5, model.cursorY = 20;
    EXPECT_LE(Frame().size(), 8u);
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, ControlBytesInCellsShowAsGlyphs)
{
    // The explicit length is needed because the text contains a 0 byte, at which a plain literal
    // would end. That byte is expected back as a blank.
    Put(model, 1, 1, std::string_view("\x01\x0a\x0d\x1b\x07\x08\x00\x7f", 8), 7);
    std::string out = Frame();
    EXPECT_NE(out.find("☺◙♪←•◘ ⌂"), std::string::npos);
    // Outside the escape sequences no control byte but the moves.
    std::string rest;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x1b') {
            // The search starts behind ESC and the bracket and stops at the letter that ends the
            // sequence; the loop's ++i then steps past that letter.
            std::size_t end = out.find_first_of("@ABCDEFGHJKXlhmq", i + 2);
            ASSERT_NE(end, std::string::npos);
            i = end;
        } else {
            rest += out[i];
        }
    }
    // The cast keeps the UTF-8 bytes from 0x80 up from counting as negative, and so as control
    // bytes, where char is signed.
    for (char c : rest) EXPECT_TRUE(std::uint8_t(c) >= 0x20 || c == '\r' || c == '\n' || c == '\b') << int(c);
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, ColoursMapToTheirAnsiNumbers)
{
    // In 0x36 the foreground 6 becomes ANSI 3 (33) and the background 3 becomes ANSI 6 (46). In
    // 0x8E bit 7 gives the 5 for blinking and foreground 14 gives 93.
    struct Case {
        std::uint8_t attr;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"}, {0x01, "\x1b[0;34;40m"}, {0x14, "\x1b[0;31;44m"}, {0x36, "\x1b[0;33;46m"},
        {0x0E, "\x1b[0;93;40m"}, {0x79, "\x1b[0;94;47m"}, {0x8E, "\x1b[0;5;93;40m"}, {0xF0, "\x1b[0;5;30;47m"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sgr, AttributeSgr(c.attr)) << int(c.attr);
    // The 256 attributes take 64 columns of the first four rows: 255 lands in column 64 of row 4.
    for (int a = 0; a < 256; ++a) Put(model, 1 + a % 64, 1 + a / 64, "#", std::uint8_t(a));
    Frame();
    terminal.ExpectShows(model);
}

// A smaller terminal shows the part that holds the cursor, the top left
// one while the cursor is in it, and keeps a part while it holds the cursor.
TEST_F(FrameTest, ASmallerTerminalShowsThePartHoldingTheCursor)
{
    // Cells side by side or one above the other differ in glyph, so a part drawn one row or column
    // off is noticed.
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) Put(model, x, y, std::string(1, char('A' + (x + y) % 26)), std::uint8_t(x + y));
    struct Case {
        int columns, rows, cursorX, cursorY;
        bool hidden;
        // Origins count from 0. They fit a part centred on the cursor and held inside the screen:
        // with 40 columns, cursor column 49 gives 49 - 20 = 29, while column 80 is held to 80 - 40
        // = 40.
        int originX, originY;
    } cases[] = {
        {40, 10, 60, 20, false, 40, 15}, {40, 10, 62, 21, false, 40, 15},  // kept while it holds the cursor
        {40, 10, 40, 10, false, 0, 0},   {80, 24, 23, 25, false, 0, 1},
        {80, 24, 23, 24, false, 0, 0},   {80, 24, 23, 5, false, 0, 0},
        {40, 12, 49, 8, false, 29, 0},   {40, 12, 49, 8, true, 0, 0},      // hidden: the top left
        {40, 12, 80, 25, false, 40, 13}, {20, 5, 1, 1, false, 0, 0},
    };
    // The view outlives the cases but each terminal is new, so InvalidateView has to pass on the
    // new size and make the next frame a full one.
    TerminalView small;
    for (const Case& c : cases) {
        Emulator terminal(c.columns, c.rows);
        InvalidateView(small, c.columns, c.rows);
        model.cursorX = c.cursorX, model.cursorY = c.cursorY;
        model.cursorStart = c.hidden ? 0x20 : 6;
        std::string out;
        EncodeFrame(model, small, out);
        // A cell that changes at the bottom right of the part shown.
        Put(model, small.originX + c.columns, small.originY + c.rows, "!", 0x4F);
        // out collects both frames and is played once. Printing into the bottom right cell is
        // where a terminal could scroll, which ExpectShows would notice through its scroll count.
        EncodeFrame(model, small, out);
        terminal.Play(out);
        EXPECT_EQ(c.originX, small.originX) << c.columns << "x" << c.rows << " at " << c.cursorX << "," << c.cursorY;
        EXPECT_EQ(c.originY, small.originY) << c.columns << "x" << c.rows << " at " << c.cursorX << "," << c.cursorY;
        terminal.originX = small.originX, terminal.originY = small.originY;
        terminal.ExpectShows(model);
    }
}

TEST_F(FrameTest, CursorVisibilityAndShape)
{
    model.cursorStart = 0x20;
    EXPECT_NE(Frame().find("\x1b[?25l"), std::string::npos);
    EXPECT_FALSE(terminal.cursorVisible);
    struct Case {
        std::uint8_t start, end;
        int shape;
    } cases[] = {
        {1, 8, VTERM_PROP_CURSORSHAPE_BLOCK},      // shape 8
        {6, 6, VTERM_PROP_CURSORSHAPE_UNDERLINE},  // overwrite
        {6, 7, VTERM_PROP_CURSORSHAPE_BAR_LEFT},   // insert
        {0, 7, VTERM_PROP_CURSORSHAPE_BLOCK},
    };
    // Until this is set the encoder sends no shape at all, as the first test expects.
    model.shapeAsked = true;
    for (const Case& c : cases) {
        model.cursorStart = c.start, model.cursorEnd = c.end;
        Frame();
        EXPECT_TRUE(terminal.cursorVisible);
        EXPECT_EQ(c.shape, terminal.cursorShape) << int(c.start) << "-" << int(c.end);
    }
    EXPECT_NE(RestoreSequence(view).find(std::string_view(view.caps.cursorStyleReset)), std::string::npos);

    TerminalView console;
    // A terminal without cursor styles must get no shape sequence, neither in a frame nor on
    // restore, even though shapeAsked is still set.
    console.caps.cursorStyles = false;
    std::string out;
    EncodeFrame(model, console, out);
    EXPECT_EQ(std::string::npos, out.find(" q"));
    EXPECT_EQ(std::string::npos, RestoreSequence(console).find(" q"));
}

TEST_F(FrameTest, TheLastFramePutsEvenAHiddenCursorInPlace)
{
    model.cursorStart = 0x20;
    model.cursorX = 10, model.cursorY = 5;
    Frame();
    model.cursorStart = 1;  // its look is the restore's business
    std::string out = Frame(true);
    // The model's cursor went from hidden to visible, yet the last frame only moves it. Showing it
    // is left to RestoreSequence, played below.
    EXPECT_EQ(std::string::npos, out.find("\x1b[?25"));
    EXPECT_EQ(std::string::npos, out.find(" q"));
    VTermPos p = terminal.Cursor();
    EXPECT_EQ(4, p.row);
    EXPECT_EQ(9, p.col);
    terminal.Play(RestoreSequence(view));
    EXPECT_TRUE(terminal.cursorVisible);
}

TEST_F(FrameTest, InvalidatedViewRedrawsEverything)
{
    Put(model, 10, 10, "kept", 0x2E);
    Frame();
    terminal.Play("\x1b[2J\x1b[0m");  // someone else used the terminal
    // The view still believes its old cells are on the terminal. Without this call the next frame
    // would be empty and the wiped screen would stay.
    InvalidateView(view, 80, 25);
    std::string out = Frame();
    // rfind with position 0 tests for a prefix: a full redraw has to begin by switching automatic
    // wrapping off.
    EXPECT_EQ(0u, out.rfind("\x1b[?7l", 0));
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, RandomChangesAlwaysShowTheModel)
{
    // The fixed seed makes a failing round come back in the next run.
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        // About a quarter of the rounds change 400 runs of cells, the others 0 to 11, so both
        // near-full redraws and small differences occur.
        int changes = pick(4) == 0 ? 400 : pick(12);
        for (int i = 0; i < changes; ++i) {
            int x = 1 + pick(80), y = 1 + pick(25), n = 1 + pick(30);
            // Two times in three the attribute is one of 0x0F, 0x1F, 0x2F and 0x3F, so
            // neighbouring runs often share their colours.
            std::uint8_t attr = pick(3) ? std::uint8_t(pick(4) * 16 + 15) : std::uint8_t(pick(256));
            for (int k = 0; k < n && x + k <= 80; ++k)
                model.cells[y - 1][x + k - 1] = Cell{std::uint8_t(pick(3) ? ' ' : pick(256)), attr};
        }
        model.cursorX = 1 + pick(80), model.cursorY = 1 + pick(25);
        model.cursorStart = pick(5) == 0 ? 0x20 : pick(2) ? 6 : 1;
        // Rounds 49, 99 and so on are encoded as last frames, after which the same view must still
        // be good for ordinary ones.
        Frame(round % 50 == 49);
        terminal.ExpectShows(model);
        // An ASSERT inside ExpectShows leaves only that function, so the loop has to stop by
        // itself.
        if (HasFatalFailure()) return;
    }
}
}  // namespace
