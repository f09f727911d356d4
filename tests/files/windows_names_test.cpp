// The Windows host's names: PATH split at ';' with drive letters and both
// separators, the spelling on disk kept, full paths, environment names
// without case.
#include <cstdlib>

#include "names.h"
#include "scratchdir.h"
#include "search.h"
#include "system.h"

namespace {
namespace fs = std::filesystem;

class WindowsNamesTest : public ScratchDir {};

std::string WithSlashes(std::string path)
{
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

TEST_F(WindowsNamesTest, SearchFileSplitsAtSemicolonsWithDrivesAndBothSeparators)
{
    for (const char* d : {"a", "b"}) fs::create_directory(d);
    WriteFile("b/glim.key", "");
    // The absolute form starts with a drive such as C:, which the list cases below need; the next
    // check stops the test if it does not.
    const std::string b = fs::absolute("b").string();
    ASSERT_EQ(':', b[1]) << "a drive letter";
    struct Case {
        const char* what;
        std::string list;
        std::string hit;
    } cases[] = {
        {"a relative directory, then a drive's", "a;" + b, b + "\\glim.key"},
        {"forward slashes, joined with a backslash", "a;" + WithSlashes(b), WithSlashes(b) + "\\glim.key"},
        {"a trailing backslash", b + "\\", b + "\\glim.key"},
        {"a colon is no separator here", "a:" + b, ""},
        {"an empty element is the current directory", ";a;", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.hit, SearchFile("GLIM.KEY", c.list)) << c.what;
    // Only b holds the file, so the same kind of empty element that found nothing above now finds
    // it, and the hit has no directory in front.
    fs::current_path("b");
    EXPECT_EQ("glim.key", SearchFile("GLIM.KEY", "..\\a;")) << "the current directory first, as spelt on disk";
}

TEST_F(WindowsNamesTest, DiskNameKeepsTheSpellingOnDisk)
{
    WriteFile("Orv.Exe", "");
    EXPECT_EQ("Orv.Exe", DiskName("ORV.EXE"));
    EXPECT_EQ("ORVINST.DAT", DiskName("ORVINST.DAT")) << "a new file gets the name asked for";
    // Orv.Exe exists and would fit the pattern, so a lookup that expanded wildcards would return
    // it instead.
    EXPECT_EQ("*.EXE", DiskName("*.EXE")) << "no wildcard matches";
}

TEST_F(WindowsNamesTest, FullPathResolvesDotsWithEitherSeparator)
{
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(cwd + "\\Glim.Key", FullPath("Glim.Key"));
    // Each "." drops out and ".." cancels B, which leaves a\c; the test creates none of these
    // directories.
    EXPECT_EQ(cwd + "\\a\\c", FullPath(".\\a\\.\\B\\..\\c"));
    EXPECT_EQ(cwd + "\\a\\B", FullPath("a/B"));
}

TEST_F(WindowsNamesTest, EnvValueIgnoresCase)
{
    _putenv_s("OrvTestVar", "value");
    EXPECT_EQ("value", EnvValue("ORVTESTVAR"));
    // An empty value removes the variable on Windows, so this reads an unset name.
    _putenv_s("OrvTestVar", "");
    EXPECT_EQ("", EnvValue("orvtestvar"));
}
}  // namespace
