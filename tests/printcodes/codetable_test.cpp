/*
 * Checks how a line of GLIM.KEY becomes up to three codes, how the codes become printer bytes and
 * how a whole key file fills the table. The line tests call the readers directly and place the
 * entry in the global codeTable by hand, because CodeString reads it from there. The loading tests
 * write a file and run LoadCodeTable on a test console. The table outlives a test, so a test that
 * fills it has to leave it empty again.
 */
#include "codetable.h"
#include "keyfiletest.h"
#include "scratchdir.h"
#include "frontend.h"
#include "testfrontend.h"

namespace {
struct EntryCase {
    const char* fromColumn40;
    int code1, code2, code3;
    std::string bytes;  // CodeString
};

TEST(ReadEntryLine, FieldsFollowTheValuesJustRead)
{
    // The next field is looked for one separator after the decimal length of the value, not of its
    // text. "027" gives 27, two characters, so the second field is taken from the fourth
    // character, a blank, and is NoCode. If the second field lies past the end of the line, the
    // third keeps its 0, as for "27".
    const EntryCase cases[] = {
        {"27 15 3", 27, 15, 3, "\x1b\x0f\x03"},
        {"27,15,3", 27, 15, 3, "\x1b\x0f\x03"},
        {"27", 27, NoCode, 0, "\x1b"},
        {"0 0", 0, 0, NoCode, std::string(2, '\0')},
        {"027 15", 27, NoCode, NoCode, "\x1b"},
        {"27  15", 27, NoCode, NoCode, "\x1b"},
        {"27 A 5", 27, LetterCode, 5, "\x1b"},
        {"27 15 X", 27, 15, LetterCode, "\x1b\x0f"},
        {"100000", 10000, NoCode, 0, "\x10"},
        {"300", 300, NoCode, 0, "\x2c"},
        // Above 32767: the low byte is printed, five characters place the next field.
        {"99999 7 8", 99999 & 0x7FFF, 7, 8, "\x9f\x07\x08"},
        {"27 40000 9", 27, 40000 & 0x7FFF, 9, "\x1b\x40\x09"},
        {"27 \xe9 5", 27, LetterCode, 5, "\x1b"},  // any byte above '@'
        {"27 15 3 99", 27, 15, 3, "\x1b\x0f\x03"},
        {"5 ", 5, NoCode, 0, "\x05"},
    };
    for (const EntryCase& c : cases) {
        CodeEntry entry;
        std::string line = EntryLine(c.fromColumn40, "A name");
        ASSERT_TRUE(ReadEntryLine(line, entry)) << c.fromColumn40;
        EXPECT_EQ(Text(entry.name), line.substr(0, 39));
        EXPECT_EQ(c.code1, entry.codes[0]) << c.fromColumn40;
        EXPECT_EQ(c.code2, entry.codes[1]) << c.fromColumn40;
        EXPECT_EQ(c.code3, entry.codes[2]) << c.fromColumn40;
        codeTable = CodeTable{};
        codeTable.entries[0] = entry;
        // CodeString counts entries from 1, so this is entries[0]. It stops at the first code that
        // is no number, and prints low bytes: 300 is 0x12C and gives 2C.
        EXPECT_EQ(c.bytes, Text(CodeString(1))) << c.fromColumn40;
    }
    codeTable = CodeTable{};
}

TEST(ReadEntryLine, OtherLinesAreNoEntries)
{
    // The digit has to stand in column 40 itself; the second line has its 7 in column 39.
    const std::string lines[] = {"", std::string(38, 'x') + "7", EntryLine(" 27"), EntryLine("A 27"), EntryLine("")};
    for (const std::string& line : lines) {
        CodeEntry entry;
        EXPECT_FALSE(ReadEntryLine(line, entry)) << line;
        EXPECT_FALSE(IsCodeLine(line)) << line;
    }
    EXPECT_TRUE(IsCodeLine(EntryLine("9")));
}

TEST(ReadCodeNumber, TakesTheFirstFiveDigits)
{
    EXPECT_EQ(123, ReadCodeNumber("a123b", 2));
    EXPECT_EQ(12345, ReadCodeNumber("1234567", 1));
    EXPECT_EQ(NoCode, ReadCodeNumber("12 3", 3));
    EXPECT_EQ(NoCode, ReadCodeNumber("12", 3));
    EXPECT_EQ(0, ReadCodeNumber("0", 1));
}

TEST(NumberTextLength, CountsTheDecimalText)
{
    const int values[][2] = {{0, 1}, {9, 1}, {10, 2}, {-1, 2}, {-2, 2}, {255, 3}, {10000, 5}, {32767, 5}, {99999, 5}};
    for (const auto& v : values) EXPECT_EQ(NumberTextLength(v[0]), v[1]) << v[0];
}

TEST(CodeString, EmptyTableGivesThreeZeroBytes)
{
    codeTable = CodeTable{};
    for (int n : {1, 2, 15, 100}) EXPECT_EQ(std::string(3, '\0'), Text(CodeString(n))) << n;
}

class LoadCodeTableTest : public KeyFileTest {
protected:
    // A load that returns reaches EndProgram(0), so 0 tells that LoadCodeTable did not end the
    // program with a code of its own.
    int Load(std::string_view keys = "")
    {
        return RunOnTestConsole(keys, [] {
            LoadCodeTable();
            EndProgram(0);
        });
    }
};

TEST_F(LoadCodeTableTest, ReadsEntryLinesInFileOrder)
{
    std::vector<std::string> lines = {"Title", "", EntryLine("27 69", "Bold")};
    for (int k = 2; k <= 101; ++k) lines.push_back(EntryLine(std::to_string(k)));
    // This line is 39 characters long with its 5 in column 39, so it makes no entry and the
    // numbering runs on past it.
    lines.insert(lines.begin() + 4, "A comment line that is long enough: x 5");
    WriteFile("GLIM.KEY", KeyFileText(lines));
    EXPECT_EQ(0, Load());
    ASSERT_EQ(100, codeTable.count);
    EXPECT_EQ(EntryLine("", "Bold"), Text(codeTable.entries[0].name));
    EXPECT_EQ("\x1b\x45", Text(CodeString(1)));
    EXPECT_EQ(2, codeTable.entries[1].codes[0]);
    EXPECT_EQ(100, codeTable.entries[99].codes[0]);  // the 101st entry line is not read
}

TEST_F(LoadCodeTableTest, LineFeedsAloneMakeOneLine)
{
    // Without a CR the LF is an ordinary character of the line, here in column 41, and the three
    // entries are read as one.
    WriteFile("GLIM.KEY", EntryLine("1") + "\n" + EntryLine("2") + "\n" + EntryLine("3") + "\n");
    EXPECT_EQ(0, Load());
    ASSERT_EQ(1, codeTable.count);
    EXPECT_EQ(1, codeTable.entries[0].codes[0]);
    EXPECT_EQ(LetterCode, codeTable.entries[0].codes[1]);  // column 42: the next name's "E"
}

TEST_F(LoadCodeTableTest, FoundAlongPathInAnyCase)
{
    std::filesystem::create_directories("keys");
    WriteFile("keys/Glim.Key", KeyFileText({EntryLine("7")}));
    setenv("PATH", ("/nonexistent::" + (dir / "keys").string()).c_str(), 1);
    EXPECT_EQ(0, Load());
    EXPECT_EQ(1, codeTable.count);
}

TEST_F(LoadCodeTableTest, MissingFileLeavesTableEmptyAndScreenAlone)
{
    EXPECT_EQ(0, Load());
    EXPECT_EQ(0, codeTable.count);
    EXPECT_EQ("", ScreenRowTrimmed(22));
    EXPECT_EQ(0, TestLog().keysRead);
}
}  // namespace
