// The build a newcomer starts with: only cmake and a compiler, none of the
// test tools. It must configure, saying what it leaves out, and build every
// program, each small enough to start at once.
#include <gtest/gtest.h>

#include "programs.h"
#include "work_dir.h"

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t sizeLimit = 400 * 1000;

std::vector<std::string> ProgramNames() {
    std::vector<std::string> names;
    std::istringstream list(ORV_PROGRAM_NAMES);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// cmake on this source tree into dir with the test tools hidden; pkg-config
// finds nothing beyond the system's own.
PipedRun Configure(const fs::path& dir, std::vector<std::string> hidden, std::string buildType = "Release") {
    std::vector<std::string> args = {"-S", ORV_SOURCE_DIR, "-B", dir.string(), "-G", CMAKE_GENERATOR_NAME,
                                     "-DCMAKE_BUILD_TYPE=" + buildType,
                                     std::string("-DCMAKE_C_COMPILER=") + C_COMPILER_PATH,
                                     std::string("-DCMAKE_CXX_COMPILER=") + CXX_COMPILER_PATH};
    for (const std::string& name : hidden) args.push_back("-DCMAKE_DISABLE_FIND_PACKAGE_" + name + "=ON");
    return RunTool(CMAKE_PATH, args, {"PKG_CONFIG_PATH="});
}

TEST(PlainBuild, WithoutTheTestToolsBuildsEveryProgramUnder400KB) {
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
        EXPECT_LT(fs::file_size(program), sizeLimit) << program;
        PipedRun version = RunTool(program.string(), {"--version"});
        EXPECT_EQ(version.out, VersionLine(name)) << DescribeExit(version.status) << version.err;
    }
}

TEST(PlainBuild, WithoutLibvtermTheTestsThatNeedItAreLeftOut) {
    WorkDir dir;
    PipedRun configured = Configure(dir.path, {"vterm"}, "RelWithDebInfo");
    ASSERT_TRUE(ExitedWith(configured.status, 0)) << DescribeExit(configured.status) << configured.out
                                                  << configured.err;
    EXPECT_NE(configured.out.find("left out: no libvterm (Debian packages pkg-config libvterm-dev)"),
              std::string::npos) << configured.out;
    EXPECT_EQ(configured.out.find("Tests left out: no GoogleTest"), std::string::npos) << configured.out;
}

}  // namespace
