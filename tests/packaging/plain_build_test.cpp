// The build a newcomer starts with: only cmake and a compiler, none of the
// test tools, no build type. It must configure, saying what it leaves out,
// build every program, each small enough to start at once, and install
// right after with nothing more to build. The programs only
// (BUILD_TESTING=OFF) build no benchmark.
#include <gtest/gtest.h>

#include "programs.h"
#include "work_dir.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Unstripped, with the symbol table; the terminal's capabilities (terminfo,
// character sets, monochrome looks) brought the programs to about 420 KB.
// Unoptimised, with debug information, they are megabytes. prnview holds a
// printer model of two families and a PDF writer of its own, and has a
// budget of its own.
constexpr std::uintmax_t sizeLimit = 400 * 1000;
constexpr std::uintmax_t prnviewSizeLimit = 560 * 1000;

std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    std::istringstream list(ORV_PROGRAM_NAMES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// cmake on this source tree into dir with the test tools hidden and the
// settings given; pkg-config finds nothing beyond the system's own.
PipedRun Configure(const fs::path& dir, std::vector<std::string> hidden, std::vector<std::string> settings = {}) {
    std::vector<std::string> args = {"-S", ORV_SOURCE_DIR, "-B", dir.string(), "-G", CMAKE_GENERATOR_NAME,
                                     std::string("-DCMAKE_C_COMPILER=") + C_COMPILER_PATH,
                                     std::string("-DCMAKE_CXX_COMPILER=") + CXX_COMPILER_PATH};
    for (const std::string& name : hidden) args.push_back("-DCMAKE_DISABLE_FIND_PACKAGE_" + name + "=ON");
    args.insert(args.end(), settings.begin(), settings.end());
    return RunTool(CMAKE_PATH, args, {"PKG_CONFIG_PATH="});
}

// Every file under root, by its path from there, sorted.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.push_back(entry.path().lexically_relative(root).string());
    std::sort(files.begin(), files.end());
    return files;
}

// One build serves both checks: it is the slow part.
TEST(PlainBuild, BuildsEveryProgramWithinItsSizeThatInstallsRightAfter) {
    WorkDir dir;
    PipedRun configured = Configure(dir.path, {"GTest", "vterm", "benchmark"});
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    EXPECT_NE(configured.out.find("Tests left out: no GoogleTest (Debian packages libgtest-dev libgmock-dev)"),
              std::string::npos) << configured.out;
    EXPECT_NE(configured.out.find("Benchmarks left out: no Google Benchmark (Debian package libbenchmark-dev)"),
              std::string::npos) << configured.out;

    PipedRun built = RunTool(CMAKE_PATH, {"--build", dir.path.string(), "-j4"});
    ASSERT_TRUE(ExitedWith(built.status, 0)) << DescribeExit(built.status) << built.out << built.err;
    for (const std::string& name : ProgramNames()) {
        const fs::path program = dir.path / "bin" / name;
        ASSERT_TRUE(fs::is_regular_file(program) && access(program.c_str(), X_OK) == 0) << program;
        EXPECT_LT(fs::file_size(program), name == "prnview" ? prnviewSizeLimit : sizeLimit) << program;
        PipedRun version = RunTool(program.string(), {"--version"});
        EXPECT_EQ(version.out, VersionLine(name)) << DescribeExit(version.status) << version.err;
    }

    // Only the programs, their manual pages and the documentation: what
    // only the Debian package holds (its change log, lintian's overrides)
    // stays out.
    WorkDir prefix;
    PipedRun install = RunTool(CMAKE_PATH, {"--install", dir.path.string(), "--prefix", prefix.path.string()});
    ASSERT_TRUE(ExitedWith(install.status, 0)) << DescribeExit(install.status) << install.out << install.err;
    std::vector<std::string> expected = {"share/doc/orvtools/copyright", "share/doc/orvtools/examples/GLIM.KEY",
                                         "share/doc/orvtools/examples/ORV.EXE"};
    for (const std::string& name : ProgramNames()) {
        expected.push_back("bin/" + name);
        expected.push_back("share/man/man1/" + name + ".1.gz");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, FilesUnder(prefix.path));
}

TEST(ProgramsOnly, BuildNoBenchmark) {
    if (!ORV_BENCH_BUILT) GTEST_SKIP() << "no benchmarks to leave out: Google Benchmark is not installed";
    WorkDir dir;
    PipedRun configured = Configure(dir.path, {}, {"-DBUILD_TESTING=OFF"});
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    EXPECT_EQ(std::string::npos, configured.out.find("Benchmarks left out")) << configured.out;
    EXPECT_FALSE(fs::exists(dir.path / "bench"));
    PipedRun bench = RunTool(CMAKE_PATH, {"--build", dir.path.string(), "--target", "orv_bench"});
    EXPECT_FALSE(ExitedWith(bench.status, 0)) << "a target orv_bench exists:\n" << bench.out;
}

// Installing builds nothing: before the build it stops at once, naming what
// to run, and leaves the prefix empty.
TEST(PlainBuild, InstallingBeforeTheBuildSaysWhatToBuildFirst) {
    WorkDir dir, prefix;
    PipedRun configured = Configure(dir.path, {}, {"-DBUILD_TESTING=OFF"});
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    PipedRun install = RunTool(CMAKE_PATH, {"--install", dir.path.string(), "--prefix", prefix.path.string()});
    EXPECT_FALSE(ExitedWith(install.status, 0)) << install.out;
    // CMake wraps the message's lines.
    std::string said;
    std::istringstream words(install.err);
    for (std::string word; words >> word;) said += word + " ";
    EXPECT_NE(said.find("is not built yet: build first with cmake --build " + dir.path.string()), std::string::npos)
        << install.err;
    EXPECT_EQ(std::vector<std::string>{}, FilesUnder(prefix.path));
}

TEST(PlainBuild, WithoutLibvtermTheTestsThatNeedItAreLeftOut) {
    WorkDir dir;
    PipedRun configured = Configure(dir.path, {"vterm"});
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    EXPECT_NE(configured.out.find("left out: no libvterm (Debian packages pkg-config libvterm-dev)"),
              std::string::npos) << configured.out;
    EXPECT_EQ(std::string::npos, configured.out.find("Tests left out: no GoogleTest")) << configured.out;
}

}  // namespace
