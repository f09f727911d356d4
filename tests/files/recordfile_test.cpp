/*
 * Checks record files, which move fixed-size records by number and report failure through a
 * pending DOS-style code. A test creates or opens a file in its scratch directory, runs operations
 * on it and asks LastResult, which hands over the code and clears it. Contents are compared by
 * name once the file is closed. Name matching, read-only files and hard links decide which file on
 * disk a create touches.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "recordfile_fixture.h"

namespace {
namespace fs = std::filesystem;

TEST_F(RecordFileTest, RecordsRoundTrip)
{
    RecordFile f;
    CreateRecordFile(f, "DATA.DAT", 4);
    WriteRecord(f, "abcd");
    // Nine bytes are offered but two records of four are asked for, so "efghijkl" is written and
    // the m is not.
    EXPECT_EQ(2, WriteBytes(f, "efghijklm", 2));
    // Records count from 0: record 1 starts at byte 4, the "efgh" just written.
    SeekRecord(f, 1);
    char record[4];
    ReadRecord(f, record);
    EXPECT_EQ(std::string(record, 4), "efgh");
    CloseFile(f);
    EXPECT_EQ(0, LastResult());
    EXPECT_EQ("abcdefghijkl", ReadFile("DATA.DAT"));

    OpenRecordFile(f, "DATA.DAT", 5);
    char buffer[16] = {};
    EXPECT_EQ(2, ReadBytes(f, buffer, 3));  // 12 bytes: two whole records
    EXPECT_EQ(0, LastResult());
    // With records of 5, record 2 starts at byte 10 and only 2 of the 12 bytes are left, so the
    // read falls short and gives 100.
    SeekRecord(f, 2);
    ReadRecord(f, record);
    EXPECT_EQ(100, LastResult());
    CloseFile(f);
}

TEST_F(RecordFileTest, ResultStaysPendingUntilRead)
{
    RecordFile f;
    OpenRecordFile(f, "MISSING.DAT", 1);
    CreateRecordFile(f, "NEW.DAT", 1);  // succeeds, the failure stays
    // The first call gives the open's 2 and clears it, so the second gives 0.
    EXPECT_EQ(2, LastResult());
    EXPECT_EQ(0, LastResult());
    CloseFile(f);
}

TEST_F(RecordFileTest, FailuresGiveDosCodes)
{
    // One file object serves all cases. The first three fail to open it, so it is still closed
    // when the 103 cases run, and each LastResult clears the code for the next case.
    RecordFile closed;
    char byte = 0;
    struct Case {
        const char* what;
        void (*operation)(RecordFile&, char&);
        int result;
    } cases[] = {
        {"missing", [](RecordFile& f, char&) { OpenRecordFile(f, "NO.DAT", 1); }, 2},
        {"no such directory", [](RecordFile& f, char&) { OpenRecordFile(f, "NO/X.DAT", 1); }, 3},
        {"create in no directory", [](RecordFile& f, char&) { CreateRecordFile(f, "NO/X.DAT", 1); }, 3},
        {"read closed", [](RecordFile& f, char& b) { ReadRecord(f, &b); }, 103},
        {"write closed", [](RecordFile& f, char& b) { WriteRecord(f, &b); }, 103},
        {"seek closed", [](RecordFile& f, char&) { SeekRecord(f, 0); }, 103},
        {"close closed", [](RecordFile& f, char&) { CloseFile(f); }, 103},
        {"count closed", [](RecordFile& f, char& b) { ReadBytes(f, &b, 1); }, 103},
    };
    for (const Case& c : cases) {
        c.operation(closed, byte);
        EXPECT_EQ(c.result, LastResult()) << c.what;
    }
}

// No write bit at all is the DOS read-only attribute, even for root.
TEST_F(RecordFileTest, ReadOnlyFileRefusedForWriting)
{
    WriteFile("RO.DAT", "keep");
    fs::permissions("RO.DAT", fs::perms::owner_read | fs::perms::group_read);
    RecordFile f;
    OpenRecordFile(f, "RO.DAT", 1);
    EXPECT_EQ(5, LastResult());
    // The lower-case name must find RO.DAT and be refused, not slip past it by making a second
    // file.
    CreateRecordFile(f, "ro.dat", 1);
    EXPECT_EQ(5, LastResult());
    EXPECT_EQ(-1, f.fd);
    EXPECT_EQ("keep", ReadFile("RO.DAT"));
}

TEST_F(RecordFileTest, NamesMatchIgnoringCase)
{
    WriteFile("orvinst.dat", "old");
    RecordFile f;
    OpenRecordFile(f, "ORVINST.DAT", 1);
    EXPECT_EQ(0, LastResult());
    CloseFile(f);

    CreateRecordFile(f, "ORVINST.DAT", 1);  // the variant is rewritten
    WriteRecord(f, "n");
    CloseFile(f);
    EXPECT_EQ("n", ReadFile("orvinst.dat"));
    // On a file system that ignores case both names exist but are one file, which equivalent
    // detects; only two separate files fail here.
    EXPECT_FALSE(fs::exists(dir / "ORVINST.DAT") && fs::exists(dir / "orvinst.dat") &&
                 !fs::equivalent(dir / "ORVINST.DAT", dir / "orvinst.dat"));

    CreateRecordFile(f, "Fresh.Dat", 1);  // no variant: the given name
    CloseFile(f);
    EXPECT_TRUE(fs::exists(dir / "Fresh.Dat"));
    EXPECT_EQ(0, LastResult());
}

// A file of several names is rewritten in place, so every name sees the new
// record; what followed it in the old file goes.
TEST_F(RecordFileTest, AHardLinkedFileIsRewrittenInPlace)
{
    WriteFile("DATA.DAT", "old record and more");
    fs::create_hard_link(dir / "DATA.DAT", dir / "OTHER.DAT");
    RecordFile f;
    CreateRecordFile(f, "DATA.DAT", 4);
    ASSERT_EQ(0, LastResult());
    WriteRecord(f, "new!");
    CloseFile(f);
    EXPECT_EQ(0, LastResult());
    EXPECT_EQ("new!", ReadFile("DATA.DAT"));
    EXPECT_EQ("new!", ReadFile("OTHER.DAT"));
    // Equal contents could also come from two files, so this shows that both names still lead to
    // one.
    EXPECT_TRUE(fs::equivalent(dir / "DATA.DAT", dir / "OTHER.DAT"));
    EXPECT_EQ(2, std::distance(fs::directory_iterator(dir), fs::directory_iterator())) << "nothing beside them";
}
}  // namespace
