#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "scratchdir.h"
#include "testfrontend.h"

namespace {
namespace fs = std::filesystem;

class RecordFileTest : public ScratchDir {
protected:
    void SetUp() override
    {
        ScratchDir::SetUp();
        StartTestConsole("");
        LastResult();
    }
};

TEST_F(RecordFileTest, RecordsRoundTrip)
{
    RecordFile f;
    CreateRecordFile(f, "DATA.DAT", 4);
    WriteRecord(f, "abcd");
    EXPECT_EQ(WriteBytes(f, "efghijklm", 2), 2);
    SeekRecord(f, 1);
    char record[4];
    ReadRecord(f, record);
    EXPECT_EQ(std::string(record, 4), "efgh");
    CloseFile(f);
    EXPECT_EQ(LastResult(), 0);
    EXPECT_EQ(ReadFile("DATA.DAT"), "abcdefghijkl");

    OpenRecordFile(f, "DATA.DAT", 5);
    char buffer[16] = {};
    EXPECT_EQ(ReadBytes(f, buffer, 3), 2);  // 12 bytes: two whole records
    EXPECT_EQ(LastResult(), 0);
    SeekRecord(f, 2);
    ReadRecord(f, record);
    EXPECT_EQ(LastResult(), 100);
    CloseFile(f);
}

TEST_F(RecordFileTest, ResultStaysPendingUntilRead)
{
    RecordFile f;
    OpenRecordFile(f, "MISSING.DAT", 1);
    CreateRecordFile(f, "NEW.DAT", 1);  // succeeds, the failure stays
    EXPECT_EQ(LastResult(), 2);
    EXPECT_EQ(LastResult(), 0);
    CloseFile(f);
}

TEST_F(RecordFileTest, FailuresGiveDosCodes)
{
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
        EXPECT_EQ(LastResult(), c.result) << c.what;
    }
}

// A file-size limit fails writes as a full disk does.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before);
        previous = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before{};
    void (*previous)(int) = SIG_DFL;
};

TEST_F(RecordFileTest, FullDiskIsShortWrite)
{
    WriteFile("DATA.DAT", "");
    RecordFile f;
    OpenRecordFile(f, "DATA.DAT", 8);
    ASSERT_EQ(LastResult(), 0);
    {
        FileSizeLimit full(4);
        WriteRecord(f, "12345678");
        EXPECT_EQ(LastResult(), 101);
        EXPECT_EQ(WriteBytes(f, "12345678", 1), 0);  // only a short count
        EXPECT_EQ(LastResult(), 0);
    }
    CloseFile(f);
}

std::vector<std::string> Entries(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A new file takes the old one's place only once it is whole: until it is
// closed, and after a failed write, the old file stays as it was, and
// nothing is left beside it.
TEST_F(RecordFileTest, ReplacementKeepsTheOldFileUntilWhole)
{
    WriteFile("DATA.DAT", "old!");
    fs::permissions("DATA.DAT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    RecordFile f;
    {
        FileSizeLimit full(2);
        CreateRecordFile(f, "DATA.DAT", 4);
        ASSERT_EQ(LastResult(), 0);
        WriteRecord(f, "new!");
        EXPECT_EQ(LastResult(), 101);
        CloseFile(f);
    }
    EXPECT_EQ(ReadFile("DATA.DAT"), "old!");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"DATA.DAT"});

    CreateRecordFile(f, "DATA.DAT", 4);
    WriteRecord(f, "new!");
    EXPECT_EQ(ReadFile("DATA.DAT"), "old!") << "not yet closed";
    CloseFile(f);
    EXPECT_EQ(LastResult(), 0);
    EXPECT_EQ(ReadFile("DATA.DAT"), "new!");
    EXPECT_EQ(fs::status("DATA.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"DATA.DAT"});
}

// A FIFO or a device in place of a file is refused at once, never waited on.
TEST_F(RecordFileTest, WhatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(mkfifo("FIFO.DAT", 0644), 0);
    for (const char* name : {"FIFO.DAT", "/dev/null"}) {
        RecordFile f;
        OpenRecordFile(f, name, 1);
        EXPECT_EQ(LastResult(), 5) << name;
        EXPECT_EQ(f.fd, -1) << name;
        CreateRecordFile(f, name, 1);
        EXPECT_EQ(LastResult(), 5) << name;
        EXPECT_EQ(f.fd, -1) << name;
        TextFile t;
        OpenTextFile(t, name);
        EXPECT_EQ(LastResult(), 5) << name;
        EXPECT_EQ(t.fd, -1) << name;
    }
    EXPECT_TRUE(fs::is_fifo("FIFO.DAT"));
}

// No write bit at all is the DOS read-only attribute, even for root.
TEST_F(RecordFileTest, ReadOnlyFileRefusedForWriting)
{
    WriteFile("RO.DAT", "keep");
    fs::permissions("RO.DAT", fs::perms::owner_read | fs::perms::group_read);
    RecordFile f;
    OpenRecordFile(f, "RO.DAT", 1);
    EXPECT_EQ(LastResult(), 5);
    CreateRecordFile(f, "ro.dat", 1);
    EXPECT_EQ(LastResult(), 5);
    EXPECT_EQ(f.fd, -1);
    EXPECT_EQ(ReadFile("RO.DAT"), "keep");
}

TEST_F(RecordFileTest, NamesMatchIgnoringCase)
{
    WriteFile("orvinst.dat", "old");
    RecordFile f;
    OpenRecordFile(f, "ORVINST.DAT", 1);
    EXPECT_EQ(LastResult(), 0);
    CloseFile(f);

    CreateRecordFile(f, "ORVINST.DAT", 1);  // the variant is rewritten
    WriteRecord(f, "n");
    CloseFile(f);
    EXPECT_EQ(ReadFile("orvinst.dat"), "n");
    EXPECT_FALSE(fs::exists(dir / "ORVINST.DAT") && fs::exists(dir / "orvinst.dat") &&
                 !fs::equivalent(dir / "ORVINST.DAT", dir / "orvinst.dat"));

    CreateRecordFile(f, "Fresh.Dat", 1);  // no variant: the given name
    CloseFile(f);
    EXPECT_TRUE(fs::exists(dir / "Fresh.Dat"));
    EXPECT_EQ(LastResult(), 0);
}
}  // namespace
