// The terminal's answers at start-up told apart from the keys typed
// meanwhile, however the bytes arrive.
#include <gtest/gtest.h>

#include <string>

#include "termanswers.h"

namespace {
// Feeds raw terminal input to SortAnswers and checks how it splits the bytes into a cursor colour,
// the terminator that ended it, and the keys left over. The device attributes reply, which ends in
// c, marks the answers complete, with or without a colour before it. The later tests pass the
// result on to CursorColourRestore and UseAnswers, which turn it into the restore sequence and the
// terminal's capabilities.
TEST(TerminalAnswers, TheColourAndTheEndAreTakenOutOfTheKeys)
{
    // With final false, an unfinished sequence is held back from keys: "q\x1b[?64;1" yields only
    // "q". With final true nothing more is awaited, so the same kind of fragment comes out as
    // keys, while complete stays false.
    struct Case {
        const char* what;
        std::string bytes;
        bool final;
        bool complete;
        const char* colour;
        const char* terminator;
        std::string keys;
    } cases[] = {
        {"xterm", "\x1b]12;rgb:0000/0000/0000\a\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, true,
         "rgb:0000/0000/0000", "\a", ""},
        {"ended with ST", "\x1b]12;rgb:ffff/ffff/ffff\x1b\\\x1b[?62c", false, true, "rgb:ffff/ffff/ffff", "\x1b\\", ""},
        {"no colour told (urxvt, tmux)", "\x1b[?1;2c", false, true, "", "", ""},
        {"keys around the answers", "ab\x1b]12;#fff\a\x1b[A\x1b[?6cxy", false, true, "#fff", "\a", "ab\x1b[Axy"},
        {"another colour's answer", "\x1b]11;rgb:ffff/ffff/ffff\a\x1b[?1;2c", false, true, "", "", ""},
        {"a name that could act on the terminal", "\x1b]12;a;b\a\x1b[?1;2c", false, true, "", "", ""},
        {"an answer cut off waits", "\x1b]12;rgb:00", false, false, "", "", ""},
        {"the device attributes cut off wait", "q\x1b[?64;1", false, false, "", "", "q"},
        {"after the last answer all is keys", "\x1b[?1;2c\x1b]12;rg", false, true, "", "", "\x1b]12;rg"},
        {"Esc typed at the end waits", "z\x1b", false, false, "", "", "z"},
        {"once the wait is over all is keys", "\x1b]12;rgb:00", true, false, "", "", "\x1b]12;rgb:00"},
        {"an Esc sequence inside is no answer", "\x1b]12;rgb\x1b[2J\a", true, false, "", "", "\x1b]12;rgb\x1b[2J\a"},
        {"too long for an answer", "\x1b]12;" + std::string(70, 'a') + "\a", true, false, "", "",
         "\x1b]12;" + std::string(70, 'a') + "\a"},
    };
    for (const Case& c : cases) {
        TerminalAnswers a = SortAnswers(c.bytes, c.final);
        EXPECT_EQ(c.complete, a.complete) << c.what;
        // Wrapped in a string_view, the text is compared by its characters; two char pointers
        // would be compared by address.
        EXPECT_EQ(std::string_view(a.cursorColour), c.colour) << c.what;
        EXPECT_EQ(std::string_view(a.terminator), c.terminator) << c.what;
        EXPECT_EQ(c.keys, a.keys) << c.what;
    }
}

// However the answer is split across reads, the result of the whole is
// the same once it is all in.
TEST(TerminalAnswers, SplitAnywhereTheAnswerIsTheSame)
{
    const std::string bytes = "k\x1b]12;rgb:1234/5678/9abc\x1b\\\x1b[?64;22c";
    // The bounds take in both the empty input and the whole one; only the latter holds the closing
    // c, so every shorter cut must be incomplete.
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        TerminalAnswers part = SortAnswers(bytes.substr(0, cut), false);
        EXPECT_EQ(cut == bytes.size(), part.complete) << cut;
        TerminalAnswers whole = SortAnswers(bytes, false);
        EXPECT_EQ("rgb:1234/5678/9abc", std::string_view(whole.cursorColour));
        EXPECT_EQ("k", whole.keys);
    }
    // The colour goes back with the terminator it came with, here ST and not BEL.
    EXPECT_EQ("\x1b]12;rgb:1234/5678/9abc\x1b\\", std::string_view(CursorColourRestore(SortAnswers(bytes, false))));
}

TEST(TerminalAnswers, OnlyAColourTerminalThatReportedOneTakesColours)
{
    TerminalAnswers told = SortAnswers("\x1b]12;rgb:0000/0000/0000\a\x1b[?6c", false);
    TerminalCaps colour, mono, untold;
    colour.ownCursor = untold.ownCursor = true;
    mono.colour = false;
    UseAnswers(colour, told);
    UseAnswers(mono, told);
    // This answer is complete but names no colour, so ownCursor must stay set.
    UseAnswers(untold, SortAnswers("\x1b[?1;2c", false));
    EXPECT_TRUE(colour.cursorColour);
    EXPECT_FALSE(colour.ownCursor);
    EXPECT_EQ("\x1b]12;rgb:0000/0000/0000\a", std::string_view(colour.cursorColourReset));
    EXPECT_FALSE(mono.cursorColour);
    EXPECT_FALSE(untold.cursorColour);
    EXPECT_TRUE(untold.ownCursor);
}
}  // namespace
