// The frame encoder for terminals as their terminfo entries and the locale
// describe them: without bce, without UTF-8, without colour.
#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <vector>

#include "cp437.h"
#include "emulator.h"
#include "frame.h"
#include "termanswers.h"
#include "termcaps.h"

namespace {
constexpr const char* vt100Acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* screenAcsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

TerminfoFacts XtermFacts()
{
    TerminfoFacts f = XtermLikeFacts();
    f.colours = 256;
    return f;
}

// Takes DECSCUSR, but its entry tells not how to give the style back.
TerminfoFacts RxvtUnicodeFacts()
{
    TerminfoFacts f = XtermLikeFacts();
    f.colours = 256;
    f.cursorStyle.clear(), f.cursorStyleReset.clear();
    return f;
}

TerminfoFacts ScreenFacts()
{
    TerminfoFacts f;
    f.known = true;
    f.colours = 8;
    f.acsc = screenAcsc;
    f.enacs = "\x1b(B\x1b)0", f.smacs = "\x0e", f.rmacs = "\x0f";
    f.bold = "\x1b[1m", f.smul = "\x1b[4m", f.blink = "\x1b[5m", f.rev = "\x1b[7m";
    return f;
}

TerminfoFacts Vt100Facts()
{
    TerminfoFacts f = ScreenFacts();
    f.colours = -1;
    f.acsc = vt100Acsc;
    return f;
}

TerminfoFacts LinuxFacts()
{
    TerminfoFacts f = ScreenFacts();
    f.bce = true;
    f.enacs = "\x1b)0";
    return f;
}

// A locale's character set: the characters up to `highest` are its own.
LocaleCharset Charset(char32_t highest)
{
    LocaleCharset c;
    c.utf8 = false;
    for (int b = 0; b < 256; ++b) {
        char32_t u = Cp437ToUnicode(std::uint8_t(b));
        c.byteOf[b] = u <= highest && (u < 0x80 || u >= 0xA0) ? std::int16_t(u) : std::int16_t(-1);
    }
    return c;
}
const LocaleCharset utf8{}, ascii = Charset(0x7F), latin1 = Charset(0xFF);

void Put(Screen& s, int x, int y, std::string_view text, std::uint8_t attr)
{
    for (char c : text) s.cells[y - 1][x++ - 1] = Cell{std::uint8_t(c), attr};
}

void Fill(Screen& s, int top, int bottom, std::uint8_t attr)
{
    for (int y = top; y <= bottom; ++y)
        for (Cell& c : s.cells[y - 1]) c = Cell{' ', attr};
}

std::string Frame(const Screen& model, TerminalView& view, bool last = false)
{
    std::string out;
    EncodeFrame(model, view, out, last);
    return out;
}

TerminalView ViewFor(const TerminfoFacts& facts, const LocaleCharset& charset)
{
    TerminalView view;
    view.caps = CapsFor(facts, charset);
    return view;
}

// The parameters of every SGR in out.
std::vector<int> SgrParameters(const std::string& out)
{
    std::vector<int> all;
    for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
        std::size_t end = out.find_first_not_of("0123456789;", i + 2);
        if (end == std::string::npos || out[end] != 'm') continue;
        int n = 0;
        for (std::size_t k = i + 2; k <= end; ++k) {
            if (out[k] == ';' || out[k] == 'm') all.push_back(n), n = 0;
            else n = n * 10 + (out[k] - '0');
        }
    }
    return all;
}

TEST(TerminalCaps, FromTheTerminfoFactsAndTheLocale)
{
    struct Case {
        const char* what;
        TerminfoFacts facts;
        LocaleCharset charset;
        bool erase, colour, styles, ownCursor;
        const char* lineDrawingOn;
    };
    TerminfoFacts withoutSe = XtermFacts();
    withoutSe.cursorStyleReset.clear();
    const Case cases[] = {
        {"xterm", XtermFacts(), utf8, true, true, true, true, ""},
        {"xterm, Latin-1", XtermFacts(), latin1, true, true, true, true, "\x1b(0"},
        {"rxvt-unicode", RxvtUnicodeFacts(), utf8, true, true, false, true, ""},
        {"screen", ScreenFacts(), utf8, false, true, false, true, ""},
        {"screen, C", ScreenFacts(), ascii, false, true, false, true, "\x0e"},
        {"vt100", Vt100Facts(), ascii, false, false, false, false, "\x0e"},
        {"linux", LinuxFacts(), latin1, true, true, false, true, "\x0e"},
        {"no entry", TerminfoFacts{}, utf8, true, true, true, true, ""},
        {"Ss without Se", withoutSe, utf8, true, true, false, true, ""},
    };
    for (const Case& c : cases) {
        TerminalCaps caps = CapsFor(c.facts, c.charset);
        EXPECT_EQ(c.erase, caps.eraseInColour) << c.what;
        EXPECT_EQ(c.colour, caps.colour) << c.what;
        EXPECT_EQ(c.styles, caps.cursorStyles) << c.what;
        EXPECT_FALSE(caps.cursorColour) << c.what << ": no colour before the terminal reports its own";
        EXPECT_EQ(c.ownCursor, caps.ownCursor) << c.what;
        EXPECT_EQ(c.lineDrawingOn, caps.lineDrawingOn) << c.what;
    }
    EXPECT_EQ("\x1b[1m", WithoutPadding("\x1b[1m$<2>"));
    EXPECT_EQ("\x1b[H", WithoutPadding("$<5*/>\x1b[H"));
}

// The cursor is the program's own until the terminal reports a colour.
TEST(TerminalCaps, WithoutAnEntryTheStreamIsTodaysXtermOne)
{
    Screen model;
    Fill(model, 3, 20, 0x17);
    Put(model, 18, 1, "\xc9\xcd\xcd\xbb \x82t\xe9", 0x09);
    model.cursorX = 20, model.cursorY = 8;
    TerminalView plain, unknown = ViewFor(TerminfoFacts{}, utf8);
    plain.caps.ownCursor = true;
    EXPECT_EQ(Frame(model, unknown), Frame(model, plain));
    Put(model, 20, 8, "x", 0x1E);
    model.cursorX = 21;
    EXPECT_EQ(Frame(model, unknown), Frame(model, plain));
    EXPECT_EQ(RestoreSequence(unknown), RestoreSequence(plain));
}

// Without bce erasing shows the terminal's own background: every cell of
// the screen is written in its colours instead.
TEST(TerminalCaps, WithoutBceNoCellShowsTheTerminalsBackground)
{
    Screen model;
    Fill(model, 1, 25, 0x07);
    Fill(model, 5, 20, 0x70);  // the LightGray band
    Put(model, 10, 6, "DarkGray on LightGray", 0x78);
    model.cursorX = 10, model.cursorY = 7;
    for (const TerminfoFacts& facts : {ScreenFacts(), XtermFacts()}) {
        TerminalView view = ViewFor(facts, utf8);
        Emulator terminal;
        terminal.eraseInDefault = !facts.bce;
        terminal.Play("\x1b[47m\x1b[2J");  // what was there before
        terminal.Play(Frame(model, view));
        terminal.ExpectShows(model, view.caps.ownCursor);
        Fill(model, 8, 12, 0x17);  // a blue box over the band
        Put(model, 11, 9, "x", 0x1F);
        terminal.Play(Frame(model, view));
        terminal.ExpectShows(model, view.caps.ownCursor);
        Fill(model, 5, 20, 0x70);
        Put(model, 10, 6, "DarkGray on LightGray", 0x78);
        terminal.Play(Frame(model, view));
        terminal.ExpectShows(model, view.caps.ownCursor);
    }
}

TEST(TerminalCaps, EightBitCharsetsSendNoC1AndDrawLinesInTheLineDrawingSet)
{
    Screen model;
    Put(model, 18, 1, "\xc9\xcd\xcd\xbb", 0x01);  // ╔══╗
    Put(model, 18, 2, "\xba\x82\xaf\xba", 0x0C);  // ║é»║
    Put(model, 18, 3, "\xc8\xcd\xcd\xbc", 0x01);  // ╚══╝
    for (int b = 0; b < 256; ++b) model.cells[9 + b / 64][b % 64] = Cell{std::uint8_t(b), 0x1F};
    model.cursorX = 21, model.cursorY = 2;  // on a line, drawn as the cursor where the program draws one
    struct Case {
        const char* what;
        TerminfoFacts facts;
        LocaleCharset charset;
        const char* middle;  // "é»" as sent
    } cases[] = {
        {"xterm, Latin-1", XtermFacts(), latin1, "\xe9\xbb"},
        {"xterm, C", XtermFacts(), ascii, "e>"},
        {"screen, Latin-1", ScreenFacts(), latin1, "\xe9\xbb"},
        {"vt100, C", Vt100Facts(), ascii, "e>"},
        {"linux, Latin-1", LinuxFacts(), latin1, "\xe9\xbb"},
    };
    for (const Case& c : cases) {
        TerminalView view = ViewFor(c.facts, c.charset);
        std::string out = Frame(model, view);
        Put(model, 19, 2, "\x82", 0x0E);
        out += Frame(model, view);
        Put(model, 19, 2, "\x82", 0x0C);
        out += Frame(model, view, true);
        out += RestoreSequence(view);
        for (char ch : out) ASSERT_FALSE(std::uint8_t(ch) >= 0x80 && std::uint8_t(ch) <= 0x9F) << c.what;
        EXPECT_NE(out.find(c.middle), std::string::npos) << c.what;
        // libvterm has no Latin-1 set: it shows the lines, not the letters.
        Emulator terminal(80, 25, false);
        terminal.Play(out);
        auto row = [&](int y) {
            std::string text;
            for (int x = 18; x < 22; ++x) {
                char32_t u = terminal.CellAt(y, x).chars[0];
                char utf8Bytes[4];
                int n = u < 0x80 ? (utf8Bytes[0] = char(u), 1)
                    : u < 0x800 ? (utf8Bytes[0] = char(0xC0 | (u >> 6)), utf8Bytes[1] = char(0x80 | (u & 0x3F)), 2)
                                : (utf8Bytes[0] = char(0xE0 | (u >> 12)), utf8Bytes[1] = char(0x80 | ((u >> 6) & 0x3F)),
                                   utf8Bytes[2] = char(0x80 | (u & 0x3F)), 3);
                text.append(utf8Bytes, std::size_t(n));
            }
            return text;
        };
        EXPECT_EQ("┌──┐", row(1)) << c.what;
        EXPECT_EQ("│", row(2).substr(0, 3)) << c.what;
        EXPECT_EQ("│", row(2).substr(row(2).size() - 3)) << c.what;
        EXPECT_EQ("└──┘", row(3)) << c.what;
        // The restore leaves the terminal in its normal set.
        terminal.Play("q");
        EXPECT_EQ(U'q', terminal.CellAt(2, 21).chars[0]) << c.what;
    }
}

TEST(TerminalCaps, WithoutColourTheLooksOfTheMonochromeAdapter)
{
    struct Case {
        std::uint8_t attr;
        bool bold, underline, reverse, blink;
    } cases[] = {
        {0x07, false, false, false, false}, {0x0F, true, false, false, false}, {0x01, false, true, false, false},
        {0x09, true, true, false, false},   {0x70, false, false, true, false}, {0x78, true, false, true, false},
        {0x87, false, false, false, true},  {0x1F, true, false, false, false}, {0x71, false, false, true, false},
    };
    Screen model;
    for (int i = 0; i < int(std::size(cases)); ++i) Put(model, 1, i + 1, "Ab", cases[i].attr);
    Fill(model, 12, 14, 0x70);
    model.cursorX = 2, model.cursorY = 13;
    TerminalView view = ViewFor(Vt100Facts(), ascii);
    std::string out = Frame(model, view);
    for (int p : SgrParameters(out)) EXPECT_TRUE(p < 30 || (p > 49 && p < 90) || p > 107) << p;
    Emulator terminal;
    terminal.Play(out);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        VTermScreenCell cell = terminal.CellAt(i + 1, 2);
        EXPECT_EQ(bool(cell.attrs.bold), cases[i].bold) << int(cases[i].attr);
        EXPECT_EQ(bool(cell.attrs.underline), cases[i].underline) << int(cases[i].attr);
        EXPECT_EQ(bool(cell.attrs.reverse), cases[i].reverse) << int(cases[i].attr);
        EXPECT_EQ(bool(cell.attrs.blink), cases[i].blink) << int(cases[i].attr);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    }
    for (int x = 1; x <= 80; ++x) EXPECT_TRUE(terminal.CellAt(14, x).attrs.reverse) << x;
    EXPECT_EQ(0x0F, MonochromeLook(0x1E));
}

TEST(TerminalCaps, TheCursorTakesTheColourOfItsCellOnceTheTerminalReportedItsOwn)
{
    Screen model;
    Put(model, 10, 5, "ab", 0x1F);
    Put(model, 12, 5, "c", 0x1E);
    Put(model, 13, 5, "d", 0x77);
    model.cursorX = 10, model.cursorY = 5;
    TerminalView xterm = ViewFor(XtermFacts(), utf8);
    UseAnswers(xterm.caps, SortAnswers("\x1b]12;rgb:0000/0000/0000\a\x1b[?64c", false));
    // White a shade off: xterm draws a cursor of its own background colour
    // in its foreground, a black block on the black screen.
    EXPECT_NE(Frame(model, xterm).find("\x1b]12;rgb:fe/fe/fe\a"), std::string::npos);
    model.cursorX = 11;
    EXPECT_EQ(std::string::npos, Frame(model, xterm).find("\x1b]"));  // the same colour
    model.cursorX = 12;
    EXPECT_NE(Frame(model, xterm).find("\x1b]12;rgb:ff/ff/55\a"), std::string::npos);
    model.cursorX = 13;  // grey on grey: a black cursor
    EXPECT_NE(Frame(model, xterm).find("\x1b]12;rgb:01/01/01\a"), std::string::npos);
    EXPECT_NE(RestoreSequence(xterm).find("\x1b]12;rgb:0000/0000/0000\a"), std::string::npos);
    for (const TerminfoFacts& facts : {XtermFacts(), RxvtUnicodeFacts(), ScreenFacts(), Vt100Facts()}) {
        TerminalView other = ViewFor(facts, utf8);
        EXPECT_EQ(std::string::npos, Frame(model, other).find("\x1b]"));
        EXPECT_EQ(std::string::npos, RestoreSequence(other).find("\x1b]"));
    }
}

// A colour the terminal reported is the one given back, exactly as it was
// named and ended; whatever the entry, a colour terminal that reported one
// takes colours.
TEST(TerminalCaps, AReportedCursorColourIsGivenBackAsReported)
{
    Screen model;
    Put(model, 10, 5, "a", 0x1E);
    model.cursorX = 10, model.cursorY = 5;
    TerminalAnswers answers = SortAnswers("\x1b]12;rgb:0000/0000/0000\x1b\\\x1b[?1;2c", false);
    ASSERT_TRUE(answers.complete);
    struct Case {
        const char* what;
        TerminfoFacts facts;
        bool set;
    } cases[] = {
        {"xterm", XtermFacts(), true},
        {"rxvt-unicode", RxvtUnicodeFacts(), true},
        {"vt100", Vt100Facts(), false},
    };
    for (const Case& c : cases) {
        TerminalView view = ViewFor(c.facts, utf8);
        UseAnswers(view.caps, answers);
        EXPECT_EQ(false, view.caps.ownCursor) << c.what;
        std::string frame = Frame(model, view);
        EXPECT_EQ(c.set, frame.find("\x1b]12;rgb:ff/ff/55\a") != std::string::npos) << c.what;
        std::string restore = RestoreSequence(view);
        EXPECT_EQ(c.set, restore.find("\x1b]12;rgb:0000/0000/0000\x1b\\") != std::string::npos) << c.what;
        EXPECT_EQ(std::string::npos, restore.find("\x1b]112")) << c.what;
    }
}

// Where the terminal can neither take a cursor colour nor report one, the
// program shows the cursor's cell reversed, the terminal's cursor hidden,
// and every way out shows the cell as it is again.
TEST(TerminalCaps, WithoutACursorColourTheProgramDrawsTheCursorsCell)
{
    Screen model;
    Fill(model, 1, 25, 0x07);
    Put(model, 10, 5, "VGA", 0x0F);
    Put(model, 18, 2, "\xda\xc4\xbf", 0x01);  // on a line of the line-drawing set
    model.cursorX = 10, model.cursorY = 5;
    for (const LocaleCharset& charset : {utf8, latin1}) {
        TerminalView view = ViewFor(RxvtUnicodeFacts(), charset);
        ASSERT_TRUE(view.caps.ownCursor);
        Emulator terminal;
        std::string played;
        auto play = [&](const std::string& bytes) {
            played += bytes;
            terminal.Play(bytes);
        };
        play(Frame(model, view));
        EXPECT_FALSE(terminal.cursorVisible);
        terminal.ExpectShows(model, true);
        model.cursorX = 11;
        play(Frame(model, view));
        terminal.ExpectShows(model, true);  // the cell left is itself again
        model.cursorStart |= HiddenCursorBit;
        play(Frame(model, view));
        terminal.ExpectShows(model);
        model.cursorStart &= ~HiddenCursorBit;
        model.cursorX = 19, model.cursorY = 2;
        play(Frame(model, view));
        terminal.ExpectShows(model, true);
        EXPECT_FALSE(terminal.cursorVisible);
        // A crash sends the restore alone; the end sends a last frame first.
        Emulator crashed;
        crashed.Play(played + RestoreSequence(view));
        crashed.ExpectShows(model);
        EXPECT_TRUE(crashed.cursorVisible);
        play(Frame(model, view, true));
        terminal.ExpectShows(model);
        EXPECT_EQ(std::string::npos, RestoreSequence(view).find("\x1b[2;19H"));
        model.cursorX = 10, model.cursorY = 5;
    }
    EXPECT_EQ(0x70, OwnCursorLook(0x07));
    EXPECT_EQ(0x70, OwnCursorLook(0x0F));
    EXPECT_EQ(0x71, OwnCursorLook(0x1F));
    EXPECT_EQ(0x07, OwnCursorLook(0x70));
    EXPECT_EQ(0xE4, OwnCursorLook(0xCE));  // blinking yellow on red
    EXPECT_EQ(0x70, OwnCursorLook(0x00));  // the same colours: one behind that stands out
    EXPECT_EQ(0x70, OwnCursorLook(0x08));
    EXPECT_EQ(0x07, OwnCursorLook(0x77));
}

// Until the program asks for a shape the terminal's own cursor stays; a
// shape asked for goes out only where the entry has Ss, and is given back
// with its Se, never with DECSCUSR 0 (xterm's blinking block). Where the
// program draws the cursor itself, no shape goes out at all.
TEST(TerminalCaps, CursorStylesOnlyWithSsAndSeAndOnlyOnceAShapeIsAsked)
{
    TerminfoFacts ownReset = XtermFacts();
    ownReset.cursorStyleReset = "\x1b[4 q";
    struct Case {
        const char* what;
        TerminfoFacts facts;
        const char* reset;  // nullptr: no styles at all
    } cases[] = {
        {"xterm", XtermFacts(), "\x1b[2 q"},
        {"an entry with its own Se", ownReset, "\x1b[4 q"},
        {"rxvt-unicode", RxvtUnicodeFacts(), nullptr},
        {"screen", ScreenFacts(), nullptr},
        {"vt100", Vt100Facts(), nullptr},
    };
    for (const Case& c : cases) {
        Screen model;
        model.cursorX = 5, model.cursorY = 3;
        TerminalView view = ViewFor(c.facts, utf8);
        // A terminal that reported its cursor colour: its own cursor shows.
        UseAnswers(view.caps, SortAnswers("\x1b]12;rgb:0000/0000/0000\a\x1b[?1;2c", false));
        std::string out = Frame(model, view);
        EXPECT_EQ(std::string::npos, out.find(" q")) << c.what << ": the start-up shape is the terminal's own";
        EXPECT_EQ(std::string::npos, RestoreSequence(view).find(" q")) << c.what;
        model.shapeAsked = true, model.cursorStart = 6, model.cursorEnd = 6;
        out = Frame(model, view);
        std::string restore = RestoreSequence(view);
        EXPECT_EQ(std::string::npos, restore.find("\x1b[0 q")) << c.what;
        if (!c.reset) {
            EXPECT_EQ(std::string::npos, (out + restore).find(" q")) << c.what;
            continue;
        }
        EXPECT_NE(out.find("\x1b[3 q"), std::string::npos) << c.what;
        EXPECT_NE(restore.find(c.reset), std::string::npos) << c.what;
        Emulator terminal;
        terminal.Play(out + restore);
        EXPECT_TRUE(terminal.cursorVisible) << c.what;
        // Back to the start-up shape (a new text mode): the entry's Se once.
        model.shapeAsked = false, model.cursorStart = 6, model.cursorEnd = 7;
        out = Frame(model, view);
        EXPECT_EQ(c.reset, out) << c.what;
        EXPECT_EQ("", Frame(model, view)) << c.what;
    }
}

// The terminal cursor ends at the start of the line after the model's,
// in the part of the screen shown.
TEST(TerminalCaps, LeavingPutsTheCursorOnTheLineAfterTheModelsCursor)
{
    struct Case {
        int rows, cursorX, cursorY;
        std::uint8_t start;
        int row;  // 1-based, on the terminal
    } cases[] = {{25, 23, 12, 6, 13}, {25, 1, 4, 0x20, 5}, {25, 40, 25, 6, 25}, {24, 23, 25, 6, 24}, {12, 5, 20, 6, 12}};
    for (const Case& c : cases) {
        Screen model;
        Put(model, 1, 1, "top", 0x07);
        model.cursorX = c.cursorX, model.cursorY = c.cursorY, model.cursorStart = c.start;
        TerminalView view;
        InvalidateView(view, 80, c.rows);
        Emulator terminal(80, c.rows);
        terminal.Play(Frame(model, view) + Frame(model, view, true) + LeaveSequence(model, view));
        VTermPos p = terminal.Cursor();
        EXPECT_EQ(c.row, p.row + 1) << c.rows << " rows, cursor on " << c.cursorY;
        EXPECT_EQ(0, p.col) << c.rows << " rows, cursor on " << c.cursorY;
        EXPECT_TRUE(terminal.cursorVisible);
    }
}
}  // namespace
