// orvinst in the terminals people run it in: multiplexers that hold a lone
// Esc, terminals without bce, UTF-8 or colour, and small windows.
#include <gtest/gtest.h>

#include <vterm.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "orvinst_fixture.h"
#include "pty_session.h"
#include "terminal_bytes.h"
#include "work_dir.h"

namespace {

class OrvinstTerminals : public OrvinstInTerminal {
protected:
    RunOptions With(std::vector<std::string> env) const {
        RunOptions options = Options();
        options.env = std::move(env);
        return options;
    }

    // The key lands on the cell the cursor showed, or just before the
    // cursor where the part shown moved with it: nobody types blind.
    void TypeAtTheCursor(std::string_view key) {
        CursorView before = CursorNow(session);
        SendKeys(session, key);
        ASSERT_TRUE(WaitUntil(session, [&] {
            CursorView now = CursorNow(session);
            bool moved = now.row != before.row || now.col != before.col;
            return CellAt(session, before.row, before.col).text == key ||
                   (moved && now.col > 1 && CellAt(session, now.row, now.col - 1).text == key);
        })) << "typed " << key << " at " << before.row << "," << before.col << "\n" << ScreenText(session);
        EXPECT_TRUE(session.cursor.visible);
    }
};

struct WayOut {
    const char* name;
    std::string_view keys;  // empty: SIGTERM
};

std::string NameOf(const testing::TestParamInfo<WayOut>& info) { return info.param.name; }

class OrvinstBursts : public OrvinstTerminals, public testing::WithParamInterface<WayOut> {};

// tmux and screen send a held Esc with the next key: that is Esc, then the key.
TEST_P(OrvinstBursts, EscAndAKeyAtOnceAtTheQuestionLeaveItUnanswered) {
    StartAtMenu();
    ConfirmPrompt();
    SendKeys(session, GetParam().keys);
    ExpectQuestionLeft();
    SendKeys(session, keyBytes::ctrlC);
    ASSERT_TRUE(WaitForExit(session));
    ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Keys, OrvinstBursts,
                         testing::Values(WayOut{"EscN", "\x1bn"}, WayOut{"EscShiftN", "\x1bN"},
                                         WayOut{"Esc1", "\x1b" "1"}),
                         NameOf);

// GNU screen erases in the terminal's own background: on a light theme
// every erased cell would show white.
TEST_F(OrvinstTerminals, WithoutBceEveryCellOfTheScreenHasTheProgramsColours) {
    session.eraseInDefault = true;
    StartAtMenu(With({"TERM=screen"}));
    // The text waited for may arrive before the rest of its frame.
    auto allPainted = [&] {
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col)
                if (CellAt(session, row, col).bg == -1) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(session, allPainted)) << ScreenText(session);
    SendKeys(session, "4");
    ASSERT_TRUE(WaitForText(session, 6, "Main Screen Menu Items    Green on Black")) << ScreenText(session);
    EXPECT_TRUE(WaitUntil(session, allPainted)) << ScreenText(session);
    EXPECT_EQ(AnsiOf(dosColor::lightGray), CellAt(session, 11, 80).bg);
    EXPECT_TRUE(RowContains(session, 11, "Editor Normal Text    Black on LightGray"));
}

class OrvinstCharsets : public OrvinstTerminals {
protected:
    // A Latin-1 locale of the test's own, as a fresh machine has none.
    static void SetUpTestSuite() {
        locales = new WorkDir;
        std::string command = "localedef -i en_US -f ISO-8859-1 '" + (locales->path / "en_US.ISO-8859-1").string() +
                              "' >/dev/null 2>&1";
        made = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { delete locales; }

    static inline WorkDir* locales = nullptr;
    static inline bool made = false;
};

TEST_F(OrvinstCharsets, OutsideUtf8NoC1ByteAndTheFrameInTheLineDrawingSet) {
    ASSERT_TRUE(made) << "localedef could not make a Latin-1 locale";
    struct Case {
        const char* what;
        std::vector<std::string> env;
        std::string banner;  // row 2 as sent
    } cases[] = {
        {"C", {"LC_ALL=C"}, "> Orvilline Installation <"},
        {"Latin-1", {"LC_ALL=en_US.ISO-8859-1", "LOCPATH=" + locales->path.string()}, "\xbb Orvilline Installation \xab"},
    };
    for (const Case& c : cases) {
        PtySession run;
        run.utf8 = false;
        std::string error;
        ASSERT_TRUE(StartSession(run, With(c.env), error)) << error;
        ASSERT_TRUE(WaitForText(run, 15, "Press Esc when finished")) << c.what << "\n" << ScreenText(run);
        SendKeys(run, keyBytes::esc);
        ASSERT_TRUE(WaitForText(run, 8, "Configure ORV.EXE? (Y/N) Y")) << ScreenText(run);
        SendKeys(run, "n");
        ASSERT_TRUE(WaitForExit(run)) << ScreenText(run);
        for (char ch : run.output) ASSERT_FALSE(std::uint8_t(ch) >= 0x80 && std::uint8_t(ch) <= 0x9F) << c.what;
        EXPECT_NE(run.output.find(c.banner), std::string::npos) << c.what;
        EXPECT_NE(run.output.find("\x1b(0"), std::string::npos) << c.what;
        std::string top = "┌";
        for (int i = 0; i < 32; ++i) top += "─";
        EXPECT_EQ(top + "┐", RowText(run, 1, 18, 51)) << c.what << "\n" << ScreenText(run);
        EXPECT_EQ("│", RowText(run, 2, 18, 18)) << c.what;
        // Left in the normal set: the shell's prompt is letters again.
        EXPECT_NE(run.output.rfind("\x1b(B"), std::string::npos);
        EXPECT_GT(run.output.rfind("\x1b(B"), run.output.rfind("\x1b(0")) << c.what;
    }
}

TEST_F(OrvinstTerminals, Vt100GetsNoColourAndTheMonochromeLooks) {
    StartAtMenu(With({"TERM=vt100"}));
    ConfirmPrompt();
    SendKeys(session, "n");
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    for (std::size_t i = session.output.find("\x1b["); i != std::string::npos; i = session.output.find("\x1b[", i + 1)) {
        std::size_t end = session.output.find_first_not_of("0123456789;", i + 2);
        if (end == std::string::npos || session.output[end] != 'm') continue;
        std::string sgr = session.output.substr(i, end + 1 - i);
        for (std::size_t k = 2; k < sgr.size();) {
            int n = std::atoi(sgr.c_str() + k);
            EXPECT_TRUE(n < 30 || (n > 49 && n < 90) || n > 107) << sgr;
            k = sgr.find_first_of(";m", k) + 1;
        }
    }
    // The banner's intense red is bold; nothing has a colour.
    CellView banner = CellAt(session, 2, 20);
    EXPECT_TRUE(banner.bold);
    EXPECT_EQ(-1, banner.fg);
    EXPECT_EQ(-1, banner.bg);
}

class OrvinstWaysOut : public OrvinstTerminals, public testing::WithParamInterface<WayOut> {};

// The colour the terminal reported is the one it gets back, as reported.
TEST_P(OrvinstWaysOut, TheCursorColourIsSetAndGivenBack) {
    session.cursorColour = "rgb:1234/5678/9abc";
    StartAtMenu();
    ConfirmPrompt();
    EXPECT_NE(session.output.find("\x1b]12;rgb:"), std::string::npos);
    if (GetParam().keys.empty()) kill(session.pid, SIGTERM);
    else SendKeys(session, GetParam().keys);
    ASSERT_TRUE(WaitForExit(session)) << ScreenText(session);
    const std::string restore = "\x1b]12;rgb:1234/5678/9abc\a";
    const std::size_t last = session.output.rfind("\x1b]12;");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(0, session.output.compare(last, restore.size(), restore));
    EXPECT_EQ(std::string::npos, session.output.find("\x1b]112"));
    // The cursor at the start of the line after the question's.
    CursorView cursor = CursorNow(session);
    EXPECT_EQ(1, cursor.col);
    EXPECT_GE(cursor.row, 9);
    ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Ends, OrvinstWaysOut,
                         testing::Values(WayOut{"No", "n"}, WayOut{"CtrlC", keyBytes::ctrlC}, WayOut{"Sigterm", ""}),
                         NameOf);

// Every DECSCUSR in the stream, in order ("5" for CSI 5 SP q).
std::vector<std::string> CursorStyles(const std::string& output) {
    std::vector<std::string> styles;
    for (std::size_t i = output.find("\x1b["); i != std::string::npos; i = output.find("\x1b[", i + 1)) {
        std::size_t end = output.find_first_not_of("0123456789", i + 2);
        if (end != std::string::npos && output.compare(end, 2, " q") == 0) styles.push_back(output.substr(i + 2, end - i - 2));
    }
    return styles;
}

// The raw stream under terminal entries with and without Ss/Se, from a
// terminal that reports its cursor colour or one that does not: where it
// reports one, the user's own cursor until the field editor's Ins asks for
// a shape, shapes only with Ss, given back with Se, and the cursor colour
// given back as reported; where not, on a colour terminal the program's
// own cursor, the cell reversed, and no shape; without colour the
// terminal's own cursor, and no question.
TEST_F(OrvinstTerminals, CursorShapesAndColoursOnlyWhereTheyCanBeGivenBack) {
    struct Case {
        const char* term;
        bool answers, styles, colour, own;
    } cases[] = {
        {"xterm-256color", true, true, true, false},
        {"xterm-256color", false, false, false, true},
        {"tmux-256color", false, false, false, true},
        {"rxvt-unicode-256color", false, false, false, true},
        {"screen", false, false, false, true},
        {"vt100", false, false, false, false},
    };
    for (const Case& c : cases) {
        PtySession run;
        run.cursorColour = c.answers ? "rgb:ffff/ffff/ffff" : "";
        std::string error;
        RunOptions options = With({std::string("TERM=") + c.term});
        ASSERT_TRUE(StartSession(run, options, error)) << error;
        ASSERT_TRUE(WaitForText(run, 15, "Press Esc when finished")) << c.term << "\n" << ScreenText(run);
        SendKeys(run, "2");
        ASSERT_TRUE(WaitForText(run, 9, "Current mask: *.*")) << c.term << "\n" << ScreenText(run);
        // The cursor on the mask's first character.
        auto reversedAtTheCursor = [&] {
            CursorView at = CursorNow(run);
            CellView cell = CellAt(run, at.row, at.col);
            return at.row == 9 && cell.text == "*" && cell.bg == 7 && cell.fg == 0;
        };
        if (c.own) {
            ASSERT_TRUE(WaitUntil(run, reversedAtTheCursor)) << c.term << "\n" << ScreenText(run);
            EXPECT_FALSE(run.cursor.visible) << c.term;
        } else {
            ASSERT_TRUE(WaitUntil(run, [&] { return run.cursor.visible; })) << c.term;
            EXPECT_FALSE(reversedAtTheCursor()) << c.term;
        }
        EXPECT_TRUE(CursorStyles(run.output).empty()) << c.term << ": the field starts with the user's cursor";
        // Ins (insert: a bar), Ins (overwrite: an underline), then a letter
        // that shows once both were taken.
        SendKeys(run, keyBytes::insert);
        if (c.styles) {
            ASSERT_TRUE(WaitUntil(run, [&] { return run.cursor.shape == VTERM_PROP_CURSORSHAPE_BAR_LEFT; }));
        }
        SendKeys(run, keyBytes::insert);
        if (c.styles) {
            ASSERT_TRUE(WaitUntil(run, [&] { return run.cursor.shape == VTERM_PROP_CURSORSHAPE_UNDERLINE; }));
        }
        SendKeys(run, "q");
        ASSERT_TRUE(WaitUntil(run, [&] { return RowContains(run, 9, "Current mask: q"); })) << c.term << "\n" << ScreenText(run);
        if (c.own) {
            EXPECT_TRUE(WaitUntil(run, [&] { return CellAt(run, 9, CursorNow(run).col).bg == 7; })) << c.term;
        }
        SendKeys(run, keyBytes::ctrlC);
        ASSERT_TRUE(WaitForExit(run)) << c.term;
        const std::vector<std::string> styles = CursorStyles(run.output);
        if (c.styles) {
            EXPECT_EQ((std::vector<std::string>{"5", "3", "2"}), styles) << c.term << ": Se gives the user's back";
        } else {
            EXPECT_TRUE(styles.empty()) << c.term;
        }
        // A colour terminal is asked for its cursor colour once, first.
        std::string output = run.output;
        const bool asked = output.rfind("\x1b]12;?\a", 0) == 0;
        EXPECT_EQ(c.colour || c.own, asked) << c.term;
        if (asked) output.erase(0, 7);
        EXPECT_EQ(std::string::npos, output.find("\x1b]12;?")) << c.term;
        const std::string reported = "\x1b]12;rgb:ffff/ffff/ffff\a";
        const std::size_t set = output.find("\x1b]12;rgb:"), reset = output.rfind(reported);
        if (c.colour) {
            ASSERT_NE(set, std::string::npos) << c.term;
            ASSERT_NE(reset, std::string::npos) << c.term;
            EXPECT_GT(reset, set) << c.term;
            EXPECT_EQ(reset, output.rfind("\x1b]12;")) << c.term << ": the colour reported comes last";
        } else {
            EXPECT_EQ(std::string::npos, output.find("\x1b]")) << c.term << ": no other OSC at all";
        }
        EXPECT_TRUE(run.cursor.visible) << c.term;
        // Nothing of the program's cursor is left: no cell of the screen is reversed.
        for (int col = 1; col <= 80; ++col) EXPECT_NE(CellAt(run, 9, col).bg, 7) << c.term << " column " << col;
    }
}

// orvinst > screen.txt: the plain front end, its keys still from the
// terminal, raw and unechoed: Esc and Y need no Enter, and nothing of them
// shows.
TEST_F(OrvinstTerminals, WithTheOutputRedirectedTheTerminalIsStillReadRawAndUnechoed) {
    RunOptions options = ProgramIn("/bin/sh", dir.path);
    options.args = {"-c", "exec \"$0\" >screen.txt", ORVINST_PATH};
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitUntilRaw(session));
    SendKeys(session, keyBytes::esc);
    SendKeys(session, "Y");
    ASSERT_TRUE(WaitForExit(session)) << "the keys never arrived";
    EXPECT_TRUE(ExitedWith(session.exitStatus, 0)) << DescribeExit(session.exitStatus);
    EXPECT_EQ("", session.output);
    EXPECT_TRUE(SameModes(ModesNow(session), session.modesBefore));
    EXPECT_NE(ReadFile(dir.path / "screen.txt").find("Configure ORV.EXE? (Y/N) Y"), std::string::npos);
    ExpectPatched();
}

TEST_F(OrvinstTerminals, In40x12TheFieldBeyondTheRightEdgeIsShownWithItsCursor) {
    RunOptions options = Options();
    options.rows = 12, options.cols = 40;
    std::string error;
    ASSERT_TRUE(StartSession(session, options, error)) << error;
    ASSERT_TRUE(WaitForText(session, 7, std::string(22, ' ') + "1 VideoMod")) << ScreenText(session);
    SendKeys(session, "2");
    ASSERT_TRUE(WaitUntil(session, [&] { return session.cursor.visible && CursorNow(session).row == 9; }))
        << ScreenText(session);
    for (std::string_view key : {"*", ".", "T", "X", "T", "T"}) TypeAtTheCursor(key);
    EXPECT_TRUE(RowContains(session, 9, "*.TXTT")) << ScreenText(session);
}

// The keyboard rate asked again after each wrong answer moves down to the
// last row, which an 80x24 terminal shows by moving the part shown.
TEST_F(OrvinstTerminals, In80x24AQuestionOnTheLastRowIsShownWithItsCursor) {
    RunOptions options = Options();
    options.rows = 24;
    StartAtMenu(options);
    SendKeys(session, "6");
    ASSERT_TRUE(WaitUntil(session, [&] { return session.cursor.visible; })) << ScreenText(session);
    bool reachedBottom = false;
    // Each wrong answer is offered again: typing the other digit each round
    // changes every cell it lands on, so a key is seen only once it arrived.
    const char* digit = "9";
    for (int round = 0; round < 80 && !reachedBottom; ++round) {
        digit = round % 2 ? "8" : "9";
        TypeAtTheCursor(digit);
        TypeAtTheCursor(digit);
        if (HasFatalFailure()) return;
        CursorView before = CursorNow(session);
        SendKeys(session, keyBytes::enter);
        ASSERT_TRUE(WaitUntil(session, [&] {
            CursorView now = CursorNow(session);
            return now.row != before.row || now.col != before.col;
        })) << ScreenText(session);
        // Row 1 shows the model's row 2 once the question is on row 25.
        reachedBottom = RowContains(session, 1, "Orvilline Installation") && CursorNow(session).row == 24;
    }
    EXPECT_TRUE(reachedBottom) << ScreenText(session);
    TypeAtTheCursor(digit[0] == '9' ? "8" : "9");
}
}  // namespace
