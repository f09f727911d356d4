// The frame encoder, checked byte for byte where the size matters and
// against a terminal emulator for what the frames show.
#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "cp437.h"
#include "frame.h"

namespace {
constexpr int ansiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal that the frames are played into.
struct Emulator {
    VTerm* vt;
    VTermScreen* screen;
    int rows, columns;
    int scrolls = 0;
    bool cursorVisible = true;
    int cursorShape = 0;

    Emulator(int columns = 80, int rows = 25) : rows(rows), columns(columns)
    {
        vt = vterm_new(rows, columns);
        vterm_set_utf8(vt, 1);
        screen = vterm_obtain_screen(vt);
        static VTermScreenCallbacks callbacks{};
        callbacks.sb_pushline = [](int, const VTermScreenCell*, void* user) {
            ++static_cast<Emulator*>(user)->scrolls;
            return 1;
        };
        callbacks.settermprop = [](VTermProp prop, VTermValue* value, void* user) {
            auto* e = static_cast<Emulator*>(user);
            if (prop == VTERM_PROP_CURSORVISIBLE) e->cursorVisible = value->boolean;
            if (prop == VTERM_PROP_CURSORSHAPE) e->cursorShape = value->number;
            return 1;
        };
        vterm_screen_set_callbacks(screen, &callbacks, this);
        vterm_screen_reset(screen, 1);
    }
    ~Emulator() { vterm_free(vt); }
    void Play(const std::string& bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

    VTermPos Cursor()
    {
        VTermPos p;
        vterm_state_get_cursorpos(vterm_obtain_state(vt), &p);
        return p;
    }

    // Every visible cell shows the model's glyph in the model's colours.
    void ExpectShows(const Screen& model)
    {
        for (int y = 0; y < std::min(rows, ScreenRows); ++y)
            for (int x = 0; x < std::min(columns, ScreenColumns); ++x) {
                VTermScreenCell cell;
                vterm_screen_get_cell(screen, VTermPos{y, x}, &cell);
                Cell want = model.cells[y][x];
                char32_t glyph = cell.chars[0] ? cell.chars[0] : U' ';
                ASSERT_EQ(glyph, Cp437ToUnicode(want.ch)) << "row " << y + 1 << " column " << x + 1;
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg)) << y + 1 << "," << x + 1;
                ASSERT_EQ(cell.bg.indexed.idx, ansiOf[(want.attr >> 4) & 7]) << y + 1 << "," << x + 1;
                if (glyph == U' ') continue;  // a blank shows its background only
                int fg = want.attr & 15;
                ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
                ASSERT_EQ(cell.fg.indexed.idx, fg < 8 ? ansiOf[fg] : 8 + ansiOf[fg - 8]) << y + 1 << "," << x + 1;
                ASSERT_EQ(bool(cell.attrs.blink), bool(want.attr & 0x80)) << y + 1 << "," << x + 1;
            }
        VTermPos p = Cursor();
        if (!(model.cursorStart & 0x20)) {
            EXPECT_EQ(p.row, std::min(model.cursorY, rows) - 1);
            EXPECT_EQ(p.col, std::min(model.cursorX, columns) - 1);
        }
        EXPECT_EQ(scrolls, 0);
    }
};

void Put(Screen& s, int x, int y, std::string_view text, std::uint8_t attr)
{
    for (char c : text) s.cells[y - 1][x++ - 1] = Cell{std::uint8_t(c), attr};
}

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
    EXPECT_LT(out.size(), 120u);
    EXPECT_NE(out.find("\x1b[H\x1b[J"), std::string::npos);
    terminal.ExpectShows(model);
    EXPECT_TRUE(terminal.cursorVisible);
    EXPECT_EQ(terminal.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
}

TEST_F(FrameTest, NothingChangedSendsNothing)
{
    Frame();
    EXPECT_EQ(Frame(), "");
}

TEST_F(FrameTest, TypedCharacterWithTheCursorOnItsCellIsJustItsBytes)
{
    Put(model, 30, 10, "name", 0x1F);
    model.cursorX = 34, model.cursorY = 10;
    Frame();
    Put(model, 34, 10, "x", 0x1F);
    model.cursorX = 35;
    EXPECT_EQ(Frame(), "x");
    Put(model, 35, 10, "\x81", 0x1F);
    model.cursorX = 36;
    EXPECT_EQ(Frame(), "ü");
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, CursorMovesAreShort)
{
    Put(model, 30, 10, "directory.ma", 0x1F);  // a field of 12 columns
    model.cursorX = 35, model.cursorY = 10;
    Frame();
    struct Move {
        int x;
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
    Put(model, 1, 1, std::string_view("\x01\x0a\x0d\x1b\x07\x08\x00\x7f", 8), 7);
    std::string out = Frame();
    EXPECT_NE(out.find("☺◙♪←•◘ ⌂"), std::string::npos);
    // Outside the escape sequences no control byte but the moves.
    std::string rest;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\x1b') {
            std::size_t end = out.find_first_of("@ABCDEFGHJKXlhmq", i + 2);
            ASSERT_NE(end, std::string::npos);
            i = end;
        } else {
            rest += out[i];
        }
    }
    for (char c : rest) EXPECT_TRUE(std::uint8_t(c) >= 0x20 || c == '\r' || c == '\n' || c == '\b') << int(c);
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, ColoursMapToTheirAnsiNumbers)
{
    struct Case {
        std::uint8_t attr;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0;37;40m"}, {0x01, "\x1b[0;34;40m"}, {0x14, "\x1b[0;31;44m"}, {0x36, "\x1b[0;33;46m"},
        {0x0E, "\x1b[0;93;40m"}, {0x79, "\x1b[0;94;47m"}, {0x8E, "\x1b[0;5;93;40m"}, {0xF0, "\x1b[0;5;30;47m"},
    };
    for (const Case& c : cases) EXPECT_EQ(AttributeSgr(c.attr), c.sgr) << int(c.attr);
    for (int a = 0; a < 256; ++a) Put(model, 1 + a % 64, 1 + a / 64, "#", std::uint8_t(a));
    Frame();
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, ASmallerTerminalShowsThePartThatFits)
{
    Emulator small(40, 10);
    view.columns = 40, view.rows = 10;
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) Put(model, x, y, std::string(1, char('A' + (x + y) % 26)), std::uint8_t(x + y));
    model.cursorX = 60, model.cursorY = 20;
    std::string out;
    EncodeFrame(model, view, out);
    small.Play(out);
    small.ExpectShows(model);
    Put(model, 40, 10, "!", 0x4F);  // the bottom right cell that is shown
    out.clear();
    EncodeFrame(model, view, out);
    small.Play(out);
    small.ExpectShows(model);
}

TEST_F(FrameTest, CursorVisibilityAndShape)
{
    model.cursorStart = 0x20;
    EXPECT_NE(Frame().find("\x1b[?25l"), std::string::npos);
    EXPECT_FALSE(terminal.cursorVisible);
    model.cursorStart = 1, model.cursorEnd = 8;
    Frame();
    EXPECT_TRUE(terminal.cursorVisible);
    EXPECT_EQ(terminal.cursorShape, VTERM_PROP_CURSORSHAPE_BLOCK);
    model.cursorStart = 6, model.cursorEnd = 7;
    Frame();
    EXPECT_EQ(terminal.cursorShape, VTERM_PROP_CURSORSHAPE_UNDERLINE);
    EXPECT_NE(RestoreSequence(view).find("\x1b[0 q"), std::string::npos);

    TerminalView console;
    console.cursorStyles = false;
    std::string out;
    EncodeFrame(model, console, out);
    EXPECT_EQ(out.find(" q"), std::string::npos);
    EXPECT_EQ(RestoreSequence(console).find(" q"), std::string::npos);
}

TEST_F(FrameTest, TheLastFramePutsEvenAHiddenCursorInPlace)
{
    model.cursorStart = 0x20;
    model.cursorX = 10, model.cursorY = 5;
    Frame();
    model.cursorStart = 1;  // its look is the restore's business
    std::string out = Frame(true);
    EXPECT_EQ(out.find("\x1b[?25"), std::string::npos);
    EXPECT_EQ(out.find(" q"), std::string::npos);
    VTermPos p = terminal.Cursor();
    EXPECT_EQ(p.row, 4);
    EXPECT_EQ(p.col, 9);
    terminal.Play(RestoreSequence(view));
    EXPECT_TRUE(terminal.cursorVisible);
}

TEST_F(FrameTest, InvalidatedViewRedrawsEverything)
{
    Put(model, 10, 10, "kept", 0x2E);
    Frame();
    terminal.Play("\x1b[2J\x1b[0m");  // someone else used the terminal
    InvalidateView(view, 80, 25);
    std::string out = Frame();
    EXPECT_EQ(out.rfind("\x1b[?7l", 0), 0u);
    terminal.ExpectShows(model);
}

TEST_F(FrameTest, RandomChangesAlwaysShowTheModel)
{
    std::mt19937 random(7);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        int changes = pick(4) == 0 ? 400 : pick(12);
        for (int i = 0; i < changes; ++i) {
            int x = 1 + pick(80), y = 1 + pick(25), n = 1 + pick(30);
            std::uint8_t attr = pick(3) ? std::uint8_t(pick(4) * 16 + 15) : std::uint8_t(pick(256));
            for (int k = 0; k < n && x + k <= 80; ++k)
                model.cells[y - 1][x + k - 1] = Cell{std::uint8_t(pick(3) ? ' ' : pick(256)), attr};
        }
        model.cursorX = 1 + pick(80), model.cursorY = 1 + pick(25);
        model.cursorStart = pick(5) == 0 ? 0x20 : pick(2) ? 6 : 1;
        Frame(round % 50 == 49);
        terminal.ExpectShows(model);
        if (HasFatalFailure()) return;
    }
}
}  // namespace
