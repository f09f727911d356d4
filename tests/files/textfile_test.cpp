/*
 * Checks how text files are split into lines under DOS rules and which codes failed opens and
 * closed files give. Lines writes the data, reads it back until AtTextEnd and returns what came,
 * so most splitting rules are plain rows in a table. Codes stay pending until LastResult takes
 * them, so it is called after each step whose result matters.
 */
#include <string>
#include <vector>

#include "files.h"
#include "scratchdir.h"
#include "testfrontend.h"

namespace {
class TextFileTest : public ScratchDir {
protected:
    void SetUp() override
    {
        ScratchDir::SetUp();
        StartTestConsole("");
        // Takes any code the start left pending, so a test sees only its own.
        LastResult();
    }
    // Every line of data read with ReadTextLine(max) until AtTextEnd.
    std::vector<std::string> Lines(const std::string& data, int max)
    {
        WriteFile("T.TXT", data);
        TextFile f;
        OpenTextFile(f, "T.TXT");
        EXPECT_EQ(0, LastResult());
        std::vector<std::string> lines;
        while (!AtTextEnd(f)) lines.push_back(ReadTextLine(f, max));
        CloseTextFile(f);
        // One check covers the whole loop and the close, since a failure stays pending.
        EXPECT_EQ(0, LastResult());
        return lines;
    }
};

struct LineCase {
    const char* what;
    std::string data;
    // Limits what is returned, not what is consumed: with 3, "abcdef" gives "abc", the rest is
    // skipped, and the next read starts at the following line.
    int max;
    std::vector<std::string> lines;
};

TEST_F(TextFileTest, SplitsLinesAsDosTextFiles)
{
    // With its CR this makes 65536 bytes, so in chunks of that size the LF is the first byte of
    // the next one and must still be joined to the CR.
    const std::string longA(65535, 'a');
    // Two literals need care: "\x1a" is split from "abc" because the hex escape would take those
    // letters as digits, and the zero-byte text has a given length because it would otherwise end
    // at the zero.
    const LineCase cases[] = {
        {"empty file", "", 80, {}},
        {"CR LF ends", "one\r\ntwo\r\n", 80, {"one", "two"}},
        {"CR alone ends", "one\rtwo\r", 80, {"one", "two"}},
        {"no end on last line", "one\r\ntwo", 80, {"one", "two"}},
        {"lone LF is text", "one\ntwo\r\n", 80, {"one\ntwo"}},
        {"LF before CR is text", "\n\r\n", 80, {"\n"}},
        {"CR CR gives an empty line", "a\r\rb", 80, {"a", "", "b"}},
        {"only one LF joins the CR", "a\r\n\nb", 80, {"a", "\nb"}},
        {"^Z ends the file", "one\r\ntw\x1ao\r\nthree\r\n", 80, {"one", "tw"}},
        {"^Z first", "\x1a" "abc", 80, {}},
        {"rest past max skipped", "abcdef\r\nxyz\r\n", 3, {"abc", "xyz"}},
        {"max 0", "abc\r\nd\r\n", 0, {"", ""}},
        {"zero bytes kept", std::string("a\0b\r\n", 5), 80, {std::string("a\0b", 3)}},
        {"CR LF across chunks", longA + "\r\nz", 70000, {longA, "z"}},
        {"CR ends a chunk", longA + "\r", 70000, {longA}},
        {"line across chunks cut", longA + "bbbb\r\nz", 5, {"aaaaa", "z"}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(c.lines, Lines(c.data, c.max)) << c.what;
}

TEST_F(TextFileTest, BigFileReadsQuickly)
{
    // Lines of 81 bytes do not divide 65536 evenly, so line ends fall at shifting places against
    // blocks of that size.
    std::string line(79, 'x');
    line += "\r\n";
    std::string data;
    for (int i = 0; i < 100000; ++i) data += line;  // 8 MB
    std::vector<std::string> lines = Lines(data, 80);
    // Stops here on a wrong count, as back() needs at least one line.
    ASSERT_EQ(100000u, lines.size());
    EXPECT_EQ(std::string(79, 'x'), lines.back());
}

TEST_F(TextFileTest, OpeningFailuresGiveDosCodes)
{
    std::filesystem::create_directory("SUB");
    struct OpenCase {
        const char* name;
        int result;
    } cases[] = {{"MISSING.TXT", 2}, {"NODIR/T.TXT", 3}, {"SUB", 5}};
    for (const OpenCase& c : cases) {
        TextFile f;
        OpenTextFile(f, c.name);
        EXPECT_EQ(c.result, LastResult()) << c.name;
        EXPECT_EQ(-1, f.fd);
    }
}

TEST_F(TextFileTest, NameMatchesIgnoringCase)
{
    WriteFile("glim.key", "abc\r\n");
    TextFile f;
    OpenTextFile(f, "GLIM.KEY");
    ASSERT_EQ(0, LastResult());
    EXPECT_EQ("abc", ReadTextLine(f, 80));
    CloseTextFile(f);
}

TEST_F(TextFileTest, ClosedFileGives103)
{
    TextFile f;
    // A closed file counts as ended, so a loop that reads until the end stops. The calls below set
    // 103 again, each taken before the next so that every one is proven by itself.
    EXPECT_TRUE(AtTextEnd(f));
    EXPECT_EQ(103, LastResult());
    EXPECT_EQ("", ReadTextLine(f, 80));
    EXPECT_EQ(103, LastResult());
    CloseTextFile(f);
    EXPECT_EQ(103, LastResult());
}

TEST_F(TextFileTest, ReadOnlyFileOpensForReading)
{
    WriteFile("RO.TXT", "x\r\n");
    std::filesystem::permissions("RO.TXT", std::filesystem::perms::owner_read);
    TextFile f;
    // Reading needs no write bit, unlike OpenRecordFile, which refuses such a file with 5.
    OpenTextFile(f, "RO.TXT");
    EXPECT_EQ(0, LastResult());
    CloseTextFile(f);
}
}  // namespace
