// Record files against what only a POSIX system makes: a file-size limit
// in place of a full disk, FIFOs and devices.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "recordfile_fixture.h"

namespace {
namespace fs = std::filesystem;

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
    ASSERT_EQ(0, LastResult());
    {
        FileSizeLimit full(4);
        WriteRecord(f, "12345678");
        EXPECT_EQ(101, LastResult());
        EXPECT_EQ(0, WriteBytes(f, "12345678", 1));  // only a short count
        EXPECT_EQ(0, LastResult());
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
        ASSERT_EQ(0, LastResult());
        WriteRecord(f, "new!");
        EXPECT_EQ(101, LastResult());
        CloseFile(f);
    }
    EXPECT_EQ("old!", ReadFile("DATA.DAT"));
    EXPECT_EQ(std::vector<std::string>{"DATA.DAT"}, Entries(dir));

    CreateRecordFile(f, "DATA.DAT", 4);
    WriteRecord(f, "new!");
    EXPECT_EQ("old!", ReadFile("DATA.DAT")) << "not yet closed";
    CloseFile(f);
    EXPECT_EQ(0, LastResult());
    EXPECT_EQ("new!", ReadFile("DATA.DAT"));
    EXPECT_EQ(fs::status("DATA.DAT").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::vector<std::string>{"DATA.DAT"}, Entries(dir));
}

// A symbolic link leads to the file it names, which is replaced, or made
// when the link dangles; the link stays, and nothing is left beside either.
TEST_F(RecordFileTest, ALinkLeadsToTheFileItNames)
{
    fs::create_directory("real");
    WriteFile("real/OLD.DAT", "old!");
    fs::create_symlink("real/OLD.DAT", "LINKED.DAT");
    fs::create_symlink("real/NEW.DAT", "DANGLING.DAT");
    fs::create_symlink("DANGLING.DAT", "CHAINED.DAT");
    const struct {
        const char* link;
        const char* file;
    } cases[] = {{"LINKED.DAT", "real/OLD.DAT"}, {"DANGLING.DAT", "real/NEW.DAT"}, {"CHAINED.DAT", "real/NEW.DAT"}};
    for (const auto& c : cases) {
        RecordFile f;
        CreateRecordFile(f, c.link, 4);
        ASSERT_EQ(0, LastResult()) << c.link;
        WriteRecord(f, c.link);
        CloseFile(f);
        EXPECT_EQ(0, LastResult()) << c.link;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.link;
        EXPECT_EQ(std::string(c.link, 4), ReadFile(c.file)) << c.link;
    }
    EXPECT_EQ((std::vector<std::string>{"NEW.DAT", "OLD.DAT"}), Entries("real"));
    EXPECT_EQ((std::vector<std::string>{"CHAINED.DAT", "DANGLING.DAT", "LINKED.DAT", "real"}), Entries(dir));
}

// A FIFO or a device in place of a file is refused at once, never waited on.
TEST_F(RecordFileTest, WhatIsNoRegularFileIsRefused)
{
    ASSERT_EQ(0, mkfifo("FIFO.DAT", 0644));
    for (const char* name : {"FIFO.DAT", "/dev/null"}) {
        RecordFile f;
        OpenRecordFile(f, name, 1);
        EXPECT_EQ(5, LastResult()) << name;
        EXPECT_EQ(-1, f.fd) << name;
        CreateRecordFile(f, name, 1);
        EXPECT_EQ(5, LastResult()) << name;
        EXPECT_EQ(-1, f.fd) << name;
        TextFile t;
        OpenTextFile(t, name);
        EXPECT_EQ(5, LastResult()) << name;
        EXPECT_EQ(-1, t.fd) << name;
    }
    EXPECT_TRUE(fs::is_fifo("FIFO.DAT"));
}

}  // namespace
