// The Windows recipe on a machine that lacks its tools: scripts/windows-stack
// and the cross build's configure name the Debian package of each missing
// one, and the zip goes without the manual texts when groff is missing.
#include <gtest/gtest.h>

#include "programs.h"
#include "work_dir.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A folder of the tools named, linked to the machine's own, for a PATH
// that has nothing else.
fs::path ToolsOnly(const fs::path& dir, std::initializer_list<const char*> tools)
{
    const fs::path bin = dir / "bin";
    fs::create_directory(bin);
    for (const char* tool : tools)
        for (const char* place : {"/usr/bin/", "/bin/"})
            if (fs::exists(std::string(place) + tool)) {
                fs::create_symlink(std::string(place) + tool, bin / tool);
                break;
            }
    return bin;
}

TEST(WindowsRecipe, TheStackScriptNamesThePackageOfEachMissingTool)
{
    WorkDir dir;
    // What the script needs before its check, and two of the tools checked.
    const fs::path bin = ToolsOnly(dir.path, {"bash", "dirname", "cat", "sha256sum", "cut", "nproc", "make", "patch"});
    const fs::path stack = dir.path / "stack";
    PipedRun run = RunTool(std::string(ORV_SOURCE_DIR) + "/scripts/windows-stack", {},
                           {"PATH=" + bin.string(), "ORV_WINDOWS_STACK=" + stack.string()});
    EXPECT_TRUE(ExitedWith(run.status, 1)) << DescribeExit(run.status) << run.err;
    EXPECT_EQ("windows-stack: x86_64-w64-mingw32-gcc-posix is missing (Debian package g++-mingw-w64-x86-64)\n"
              "windows-stack: x86_64-w64-mingw32-g++-posix is missing (Debian package g++-mingw-w64-x86-64)\n"
              "windows-stack: x86_64-w64-mingw32-ar is missing (Debian package g++-mingw-w64-x86-64)\n"
              "windows-stack: x86_64-w64-mingw32-ranlib is missing (Debian package g++-mingw-w64-x86-64)\n"
              "windows-stack: gcc is missing (Debian package gcc)\n"
              "windows-stack: pkg-config is missing (Debian package pkg-config)\n"
              "windows-stack: dpkg-source is missing (Debian package dpkg-dev)\n"
              "windows-stack: xz is missing (Debian package xz-utils)\n"
              "windows-stack: apt-get is missing (Debian package apt)\n"
              "windows-stack: as root: apt-get install g++-mingw-w64-x86-64 gcc pkg-config dpkg-dev xz-utils apt\n",
              run.err);
    EXPECT_FALSE(fs::exists(stack)) << "nothing is made before the tools are there";
}

// The cross build's configure with groff hidden (an empty ORV_GROFF is one
// that was not found): one line names its package and the zip's install
// rules have no manual folder. Without the cairo stack prnview is left out,
// which keeps the configure short.
TEST(WindowsRecipe, WithoutGroffTheZipLeavesTheManualTextsOut)
{
    if (!fs::exists("/usr/bin/x86_64-w64-mingw32-g++-posix"))
        GTEST_SKIP() << "no mingw-w64 (Debian package g++-mingw-w64-x86-64)";
    WorkDir dir;
    const fs::path build = dir.path / "build";
    PipedRun configured = RunTool(CMAKE_PATH, {"-S", ORV_SOURCE_DIR, "-B", build.string(), "-G", CMAKE_GENERATOR_NAME,
                                               "--toolchain", std::string(ORV_SOURCE_DIR) + "/cmake/mingw-w64-x86_64.cmake",
                                               "-DBUILD_TESTING=OFF", "-DORV_GROFF=",
                                               "-DORV_WINDOWS_STACK=" + (dir.path / "no-stack").string()});
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    EXPECT_NE(configured.out.find("-- Manual texts left out of the zip: no groff (Debian package groff-base)\n"),
              std::string::npos)
        << configured.out;
    std::stringstream rules;
    rules << std::ifstream(build / "packaging" / "cmake_install.cmake").rdbuf();
    EXPECT_NE(rules.str().find("README.txt"), std::string::npos) << "the zip's other texts stay";
    EXPECT_EQ(std::string::npos, rules.str().find("/manual"));
}

}  // namespace
