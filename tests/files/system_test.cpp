/*
 * Checks the lookup of environment values, the search for a file along a colon-separated list, and
 * the making of full paths. The search cases build a small tree in the scratch directory, and
 * expected hits carry the spelling found on disk, not the one asked for.
 */
#include <cstdlib>

#include "scratchdir.h"
#include "search.h"
#include "system.h"

namespace {
namespace fs = std::filesystem;

class SystemTest : public ScratchDir {};

TEST_F(SystemTest, EnvValueUpperCasesTheName)
{
    setenv("ORVTESTVAR", "value", 1);
    EXPECT_EQ("value", EnvValue("orvTestVar"));
    unsetenv("ORVTESTVAR");
    EXPECT_EQ("", EnvValue("ORVTESTVAR"));
}

TEST_F(SystemTest, SearchFileLooksHereThenAlongThePath)
{
    const std::string deep = "d/" + std::string(90, 'x');  // past any 79-character limit
    for (const char* d : {"a", "b", "c", "d"}) fs::create_directory(d);
    fs::create_directories(deep);
    fs::create_directory("a/GLIM.KEY");  // a directory never counts
    WriteFile("b/glim.key", "");
    WriteFile("c/GLIM.KEY", "");
    WriteFile(deep + "/Glim.Key", "");

    struct Case {
        const char* what;
        std::string list;
        std::string hit;
    } cases[] = {
        {"first directory holding it", "a:nowhere:b:c", "b/glim.key"},
        {"order of the list", "c:b", "c/GLIM.KEY"},
        {"trailing slash", "c/", "c/GLIM.KEY"},
        {"long directory", "a:" + deep, deep + "/Glim.Key"},
        {"none", "a::nowhere", ""},
        {"empty list", "", ""},
    };
    // In "a:nowhere:b:c", a holds only a directory of that name and nowhere does not exist, so b
    // gives the hit.
    for (const Case& c : cases) EXPECT_EQ(c.hit, SearchFile("GLIM.KEY", c.list)) << c.what;

    // Made only after the loop: the current directory is searched first, so this file would have
    // hidden the hits in the list.
    WriteFile("glim.KEY", "");
    EXPECT_EQ("glim.KEY", SearchFile("GLIM.KEY", "c")) << "the current directory first";
    fs::remove("glim.KEY");
    fs::current_path("c");
    EXPECT_EQ("GLIM.KEY", SearchFile("GLIM.KEY", "../a::../b")) << "an empty element is the current directory";
}

TEST_F(SystemTest, FullPathResolvesDotsAndKeepsCase)
{
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string name;
        std::string full;
    } cases[] = {
        {"Glim.Key", cwd + "/Glim.Key"},
        {"./a/./B/../c", cwd + "/a/c"},
        {"/usr//Local/../lib/", "/usr/lib"},
        {"/../..", "/"},
        {"..", fs::path(cwd).parent_path().string()},
    };
    // The paths need not exist: "./a/./B/../c" loses B to the ".." and becomes a/c below the
    // current directory, though neither a nor B was made. At the root ".." stays there.
    for (const Case& c : cases) EXPECT_EQ(c.full, FullPath(c.name)) << c.name;
}
}  // namespace
