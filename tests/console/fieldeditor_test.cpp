/*
 * Drives the one-line field editor with scripted keys and checks the text, the key that ended the
 * edit, the cells on the screen, the cursor and the pauses. Most tests start a console with a key
 * script, start the toolkit, place the cursor and then call the editor, which draws from the
 * cursor position. The later tests put a marking front end between the editor and the test
 * console, so that the attribute of a cell tells which key last wrote it. Results are read from
 * the edited variable and from the global screen and log after the run.
 */
#include <gtest/gtest.h>

#include <string>

#include "console.h"
#include "fieldeditor.h"
#include "screen.h"
#include "testfrontend.h"

namespace {
using namespace TestKeys;

const std::string Clear = ExtendedKey(5);
const std::string Tab = "\t";

constexpr int FieldColumn = 5, FieldRow = 3;

struct Edit {
    std::string text;
    std::uint8_t lastKey = 0;
    std::string shown;  // the field's cells and the one after them
    int exitCode = 0;
};

// The text variable holds 80 characters whatever the field's width, so a cut in the result comes
// from the field and not from the variable. An exit code of -1 means that the editor returned by
// itself.
Edit RunEdit(int width, std::string_view initial, const std::string& keys)
{
    Edit e;
    ShortString<80> text = MakeShortString<80>(initial);
    e.exitCode = RunOnTestConsole(keys, [&] {
        StartToolkit();
        MoveCursor(FieldColumn, FieldRow);
        EditField(width, e.lastKey, text);
    });
    e.text = Text(text);
    // Takes one cell more than the field has, so that writing past its end is noticed. String
    // positions count from 0 and columns from 1.
    e.shown = ScreenRowText(FieldRow).substr(FieldColumn - 1, width + 1);
    return e;
}

// One edit from start to end. The shown text has width + 1 characters, trailing blanks included.
struct Script {
    const char* what;
    int width;
    const char* initial;
    std::string keys;
    const char* text;
    int lastKey;
    const char* shown;
};

// A field one column wide ends on any key tried here, so a letter needs no Enter. In wider fields
// the cursor stays on the last column after typing there: in width 3, "abcd" puts d over c and
// gives "abd". Only End goes one column past a full field, where typing is ignored and Backspace
// removes the last character. Four Rights on "ab" reach column 5, and the x typed there gets two
// blanks before it. A first character typed at the start replaces the whole text, unless insert
// mode is on.
const Script scripts[] = {
    {"one column takes a character", 1, "Y", "n", "n", 'n', "n "},
    {"one column Enter", 1, "Y", Enter, "Y", 13, "Y "},
    {"one column Esc", 1, "Y", Esc, "Y", 27, "Y "},
    {"one column Left", 1, "Y", Left, "Y", 75, "Y "},
    {"one column Del", 1, "Y", Del, "", 83, "  "},
    {"typing at the start clears a longer text", 8, "hello", "x" + Enter, "x", 13, "x        "},
    {"typing at the start overwrites one character", 8, "h", "x" + Enter, "x", 13, "x        "},
    {"a gap is filled with blanks", 8, "ab", Right + Right + Right + Right + "x" + Enter, "ab  x", 13, "ab  x    "},
    {"insert into a full field", 3, "abc", Ins + "x" + Enter, "xab", 13, "xab "},
    {"insert in the middle, last character drops off", 3, "abc", Right + Ins + "x" + Enter, "axb", 13, "axb "},
    {"insert with room", 5, "abc", Right + Ins + "x" + Enter, "axbc", 13, "axbc  "},
    {"typing after End on a full field", 3, "abc", End + "z" + Enter, "abc", 13, "abc "},
    {"Backspace after End on a full field", 3, "abc", End + "\b" + Enter, "ab", 13, "ab  "},
    {"Backspace in the middle", 8, "hello", Right + Right + "\b" + Enter, "hllo", 13, "hllo     "},
    {"Backspace at the start", 8, "hello", "\b" + Enter, "hello", 13, "hello    "},
    {"Del at the start", 8, "hello", Del + Enter, "ello", 13, "ello     "},
    {"Del past the text", 8, "ab", End + Del + Enter, "ab", 13, "ab       "},
    {"overwrite in the middle", 8, "hello", Right + "X" + Enter, "hXllo", 13, "hXllo    "},
    {"Home goes back to the start", 8, "hello", End + Left + Home + Right + "Z" + Enter, "hZllo", 13, "hZllo    "},
    {"the last column takes every further character", 3, "", "abcd" + Enter, "abd", 13, "abd "},
    {"Right stops at the last column", 3, "", Right + Right + Right + Right + "x" + Enter, "  x", 13, "  x "},
    {"trailing blanks are removed", 8, "ab  ", Enter, "ab", 13, "ab       "},
    {"leading and inner blanks stay", 8, " a b ", Enter, " a b", 13, " a b     "},
    {"blanks only come back empty", 8, "   ", Enter, "", 13, "         "},
    {"code 5 clears the field", 8, "hello", Clear + Enter, "", 13, "         "},
    {"a longer text is shown whole, edited cut", 2, "hello", Enter, "he", 13, "hel"},
    {"Tab ends", 8, "ab", Tab, "ab", 9, "ab       "},
    {"Up ends with its scan code", 8, "ab", Up, "ab", 72, "ab       "},
    {"F1 ends", 8, "ab", ExtendedKey(59), "ab", 59, "ab       "},
    {"an unhandled extended code ends", 8, "ab", ExtendedKey(32), "ab", 32, "ab       "},
    {"a control code ends", 8, "ab", "\x01", "ab", 1, "ab       "},
    {"code 127 ends", 8, "ab", "\x7f", "ab", 127, "ab       "},
    {"code 200 ends", 8, "ab", "\xc8", "ab", 200, "ab       "},
};

TEST(EditField, KeyScripts)
{
    for (const Script& s : scripts) {
        Edit e = RunEdit(s.width, s.initial, s.keys);
        EXPECT_EQ(-1, e.exitCode) << s.what;
        EXPECT_EQ(s.text, e.text) << s.what;
        EXPECT_EQ(s.lastKey, e.lastKey) << s.what;
        EXPECT_EQ(s.shown, e.shown) << s.what;
    }
}

TEST(EditField, CursorFollowsTheCurrentColumn)
{
    // The key loop places the cursor before each read; End on a full field
    // stands one column past it.
    ShortString<8> text = MakeShortString<8>("abc");
    std::uint8_t lastKey;
    int column = 0;
    RunOnTestConsole(End + Enter, [&] {
        StartToolkit();
        MoveCursor(FieldColumn, FieldRow);
        EditField(3, lastKey, text);
        // Read inside the run, right after the editor returns and before anything else can move
        // the cursor.
        column = CursorColumn();
    });
    EXPECT_EQ(column, FieldColumn + 3);
}

TEST(EditField, EmptiedOneColumnFieldKeepsItsCharacter)
{
    ShortString<4> answer = MakeShortString<4>("Y");
    std::uint8_t lastKey;
    RunOnTestConsole(Del, [&] {
        StartToolkit();
        EditField(1, lastKey, answer);
    });
    // Emptying sets the length to 0 but leaves the old character in the storage. This fits the
    // yes/no dialogs, whose tests expect Del to keep the flag as it was.
    EXPECT_EQ(0, answer.length);
    EXPECT_EQ('Y', answer.chars[0]);
}

TEST(EditField, TextNeverOutgrowsItsVariable)
{
    // The field is wider than the variable, so the variable's capacity is the limit: of seven
    // characters typed the first four remain.
    ShortString<4> text;
    std::uint8_t lastKey;
    RunOnTestConsole("abcdefg" + Enter, [&] {
        StartToolkit();
        EditField(8, lastKey, text);
    });
    EXPECT_EQ("abcd", Text(text));
}

TEST(EditField, InsTogglesCursorShapeAndPauses)
{
    const struct {
        std::string keys;
        int start, end;
        std::vector<int> pauses;
    } cases[] = {
        {Ins + Enter, 6, 7, {100}},
        {Ins + Ins + Enter, 6, 6, {100, 100}},
        {Left + Right + Home + End + Enter, 6, 7, {}},
    };
    for (const auto& c : cases) {
        ShortString<8> text = MakeShortString<8>("abc");
        std::uint8_t lastKey;
        RunOnTestConsole(c.keys, [&] {
            StartToolkit();
            EditField(5, lastKey, text);
        });
        EXPECT_EQ(c.start, TheScreen().cursorStart);
        EXPECT_EQ(c.end, TheScreen().cursorEnd);
        EXPECT_EQ(c.pauses, TestLog().pauses);
    }
}

TEST(EditField, NextFieldStartsInOverwriteModeWithTheShapeLeft)
{
    ShortString<8> first = MakeShortString<8>("abc"), second = MakeShortString<8>("abc");
    std::uint8_t lastKey;
    // Insert mode is switched on in the first field and left on. In the second, x replaces b and
    // gives "axc"; a mode carried over would give "axbc". The cursor shape, however, does carry
    // over.
    RunOnTestConsole(Ins + Enter + Right + "x" + Enter, [&] {
        StartToolkit();
        EditField(5, lastKey, first);
        MoveCursor(1, 2);
        EditField(5, lastKey, second);
    });
    EXPECT_EQ("axc", Text(second));
    EXPECT_EQ(7, TheScreen().cursorEnd);
}

// Marks every cell written while a key is handled with that key's number,
// so a test sees what the screen received after each key.
class MarkingFrontEnd : public FrontEnd {
public:
    // Keeps a reference only, so the wrapped front end must outlive this one.
    explicit MarkingFrontEnd(FrontEnd& inner) : inner(inner) {}
    KeyInput ReadKey() override
    {
        // The attribute has to change before the read: whatever the editor writes after getting
        // the key then carries that key's number. Key 1 gives 0x21, key 2 gives 0x22.
        SetTextAttribute(static_cast<std::uint8_t>(MarkBase + ++pass));
        return inner.ReadKey();
    }
    // The other calls are passed on unchanged, so tones, pauses and the end of the program go the
    // same way as without the marks.
    void ToneOn(int hz) override { inner.ToneOn(hz); }
    void ToneOff() override { inner.ToneOff(); }
    void Pause(int ms) override { inner.Pause(ms); }
    void CheckInterrupts() override { inner.CheckInterrupts(); }
    void AwaitDevice(int fd, int timeoutMs) override { inner.AwaitDevice(fd, timeoutMs); }
    void End(int code, std::string_view errorText) override { inner.End(code, errorText); }

    // Attributes up to this value count as unmarked, so text drawn before the first read must use
    // one no higher than this.
    static constexpr int MarkBase = 0x20;

private:
    FrontEnd& inner;
    int pass = 0;
};

// One character per cell of the field and the cell after it: the number of
// the key whose handling wrote it last, '.' when none did.
std::string WritesPerKey(int width, std::string_view initial, const std::string& keys)
{
    // The marks are decoded as a single digit, so a script should have at most nine keys.
    ShortString<80> text = MakeShortString<80>(initial);
    std::uint8_t lastKey;
    RunOnTestConsole(keys, [&] {
        StartToolkit();
        MarkingFrontEnd marking(CurrentFrontEnd());
        // Installed after the toolkit has started and before the edit, so the count begins with
        // the editor's first read.
        InstallFrontEnd(&marking);
        MoveCursor(FieldColumn, FieldRow);
        EditField(width, lastKey, text);
    });
    std::string marks;
    for (int x = FieldColumn; x <= FieldColumn + width; ++x) {
        int attr = TheScreen().cells[FieldRow - 1][x - 1].attr;
        marks += attr > MarkingFrontEnd::MarkBase ? char('0' + attr - MarkingFrontEnd::MarkBase) : '.';
    }
    return marks;
}

TEST(EditField, WhatTheScreenReceivesPerKey)
{
    // The digits are positions in the key script. For Ins, Right, x the third key writes x and the
    // shifted "bc", cells 2 to 4, hence ".333..". Backspace as the third key on "abc" writes c and
    // one blank over cells 2 and 3. The last character stands for the cell after the field and
    // must stay unmarked.
    const struct {
        const char* what;
        int width;
        const char* initial;
        std::string keys;
        const char* marks;
    } cases[] = {
        {"moves and Ins write nothing", 5, "abc", Right + Left + End + Home + Ins + Ins + Enter, "......"},
        {"overwrite writes the character alone", 5, "abc", Right + "x" + Enter, ".2...."},
        {"insert writes the character and the shifted rest", 5, "abc", Ins + Right + "x" + Enter, ".333.."},
        {"Backspace rewrites the rest and one blank", 5, "abc", Right + Right + "\b" + Enter, ".33..."},
        {"Del rewrites the rest and one blank", 5, "abc", Del + Enter, "111..."},
        {"clearing writes the width", 5, "abc", Clear + Enter, "11111."},
        {"typing at the start clears first", 5, "abc", "x" + Enter, "11111."},
        {"appending writes one cell", 5, "abc", End + "d" + Enter, "...2.."},
    };
    for (const auto& c : cases) EXPECT_EQ(c.marks, WritesPerKey(c.width, c.initial, c.keys)) << c.what;
}

TEST(EditField, EndOfInputEndsTheProgram)
{
    // Running out of keys and a Break both end the program with 255 instead of returning from the
    // edit.
    EXPECT_EQ(255, RunEdit(8, "ab", "x").exitCode);
    EXPECT_EQ(255, RunEdit(8, "ab", Break).exitCode);
}

}  // namespace
