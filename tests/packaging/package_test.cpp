// Installing as a user would: cmake --install into a prefix, and the Debian
// package built by CPack, listed, unpacked into a scratch root and run, and
// checked by Debian's own checker.
#include <gtest/gtest.h>

#include "programs.h"
#include "work_dir.h"

#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string_view sampleNames[] = {"ORV.EXE", "GLIM.KEY"};

// The file type is checked first because access with X_OK also succeeds on a directory that may be
// searched.
bool IsExecutable(const fs::path& path) {
    return fs::is_regular_file(path) && access(path.c_str(), X_OK) == 0;
}

TEST(Install, PutsProgramsPagesAndSamplesUnderThePrefix) {
    WorkDir prefix;
    PipedRun install = RunTool(CMAKE_PATH, {"--install", ORV_BUILD_DIR, "--prefix", prefix.path.string()});
    ASSERT_TRUE(ExitedWith(install.status, 0)) << DescribeExit(install.status) << install.out << install.err;

    for (const Program& program : programs) {
        // A program with an empty path was not built, so the install has nothing to show for it;
        // the loops below skip it the same way.
        if (program.path.empty()) continue;
        fs::path installed = prefix.path / "bin" / program.name;
        ASSERT_TRUE(IsExecutable(installed)) << installed;
        PipedRun help = RunTool(installed.string(), {"--help"});
        EXPECT_TRUE(ExitedWith(help.status, 0)) << DescribeExit(help.status);
        EXPECT_EQ(0u, help.out.rfind("Usage: " + std::string(program.name), 0)) << help.out;
    }
    for (std::string_view sample : sampleNames) {
        fs::path installed = prefix.path / "share/doc/orvtools/examples" / sample;
        ASSERT_TRUE(fs::is_regular_file(installed)) << installed;
        // Compared byte for byte with the source tree, so an install step that altered line ends
        // or cut a sample short would fail here.
        EXPECT_EQ(ReadFile(installed), ReadFile(fs::path(ORV_SOURCE_DIR) / "examples" / sample)) << installed;
    }
    for (const Program& program : programs) {
        if (program.path.empty()) continue;
        const std::string_view name = program.name;
        fs::path page = prefix.path / "share/man/man1" / (std::string(name) + ".1.gz");
        ASSERT_TRUE(fs::is_regular_file(page)) << page;
        // The page's presence is checked before this, so a machine without man still tests that it
        // was installed and leaves out only the rendering.
        if (std::string_view(MAN_PATH).empty()) continue;
        // With -l man takes the argument as a file and does not search its own path. The fixed
        // width and cat as pager keep the output independent of the caller's terminal, and
        // --warnings sends formatting complaints to standard error, which must stay empty.
        PipedRun shown = RunTool(MAN_PATH, {"--warnings", "-l", page.string()}, {"MANWIDTH=80", "MANPAGER=cat"});
        EXPECT_TRUE(ExitedWith(shown.status, 0)) << DescribeExit(shown.status) << shown.err;
        EXPECT_EQ("", shown.err);
        // Looks for the page's NAME line, such as "vidmode - " before its description, as proof
        // that the text was really rendered.
        EXPECT_NE(shown.out.find(std::string(name) + " - "), std::string::npos) << shown.out;
    }
}

// The package, made once for all the tests of the suite.
class DebianPackage : public testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite. The result of the CPack run
    // is only stored here; SetUp checks it before each test, so a failed build of the package is
    // reported by every test that needs it.
    static void SetUpTestSuite() {
        if (std::string_view(DPKG_DEB_PATH).empty()) return;
        out = new WorkDir;
        made = RunTool(CPACK_PATH, {"-G", "DEB", "--config", std::string(ORV_BUILD_DIR) + "/CPackConfig.cmake",
                                    "-B", out->path.string()});
        deb = out->path / ("orvtools_" + std::string(ORV_PACKAGE_VERSION) + "_amd64.deb");
    }
    static void TearDownTestSuite() {
        // Removes the directory with the package and everything unpacked in it. Without dpkg-deb
        // the pointer is still null, and deleting null does nothing.
        delete out;
        out = nullptr;
    }
    void SetUp() override {
        // This must come before the checks of made and deb, which hold no result when
        // SetUpTestSuite returned early.
        if (std::string_view(DPKG_DEB_PATH).empty()) GTEST_SKIP() << "dpkg-deb is not installed";
        ASSERT_TRUE(ExitedWith(made.status, 0)) << DescribeExit(made.status) << made.out << made.err;
        ASSERT_TRUE(fs::is_regular_file(deb)) << made.out;
    }

    // Static because GoogleTest makes a new fixture object for each test; ordinary members would
    // lose the package between them.
    static inline WorkDir* out = nullptr;
    static inline PipedRun made;
    static inline fs::path deb;
};

TEST_F(DebianPackage, InstallsAndRuns) {
    // Asked for several fields, dpkg-deb prints each as "Name: value", which is why the checks
    // below include the field names.
    PipedRun fields = RunTool(DPKG_DEB_PATH, {"-f", deb.string(), "Package", "Version", "Maintainer", "Depends"});
    ASSERT_TRUE(ExitedWith(fields.status, 0)) << fields.err;
    EXPECT_NE(fields.out.find("Package: orvtools\n"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("Version: " + std::string(ORV_PACKAGE_VERSION) + "\n"), std::string::npos)
        << fields.out;
    EXPECT_NE(fields.out.find("Maintainer: "), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("libc6"), std::string::npos) << fields.out;
    EXPECT_NE(fields.out.find("libtinfo6"), std::string::npos) << fields.out;  // terminfo
    // prnview draws with cairo and finds its font with fontconfig,
    // dependencies dpkg-shlibdeps finds in it; its fonts the package names.
    if (!std::string_view(PRNVIEW_PATH).empty()) {
        EXPECT_NE(fields.out.find("libcairo2"), std::string::npos) << fields.out;
        EXPECT_NE(fields.out.find("libfontconfig1"), std::string::npos) << fields.out;
        EXPECT_NE(fields.out.find("libpng16-16"), std::string::npos) << fields.out;  // its pictures
        EXPECT_NE(fields.out.find("fonts-dejavu-extra"), std::string::npos) << fields.out;  // its oblique faces
    }
    // The README names each library a user's package depends on.
    const std::string readme = ReadFile(fs::path(ORV_SOURCE_DIR) / "README.md");
    // The 9 is the length of "Depends: ", so the stream starts at the first package name.
    std::istringstream depends(fields.out.substr(fields.out.find("Depends: ") + 9));
    // When ORV_USERS_LIBRARIES is zero the loop never runs. std::ws drops the blank after each
    // comma before the next name is read.
    for (std::string name; ORV_USERS_LIBRARIES && std::getline(depends >> std::ws, name, ',');) {
        // Cuts off the version condition or the line end: "libfoo1 (>= 1.2)" becomes "libfoo1". A
        // name with neither stays whole, since npos as length means the rest of the string.
        name = name.substr(0, name.find_first_of(" \n"));
        if (name.starts_with("lib")) {
            // The backquotes belong to the search, so a name that is only part of a longer one in
            // the README does not count.
            EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name;
        }
    }

    // In this listing the path ends the line, so the newline in each search string keeps a longer
    // path with the same beginning from matching.
    PipedRun listing = RunTool(DPKG_DEB_PATH, {"-c", deb.string()});
    ASSERT_TRUE(ExitedWith(listing.status, 0)) << listing.err;
    for (const Program& program : programs) {
        if (program.path.empty()) continue;
        EXPECT_NE(listing.out.find("./usr/share/man/man1/" + std::string(program.name) + ".1.gz\n"),
                  std::string::npos) << listing.out;
    }
    for (std::string_view sample : sampleNames) {
        EXPECT_NE(listing.out.find("./usr/share/doc/orvtools/examples/" + std::string(sample) + "\n"),
                  std::string::npos) << listing.out;
    }
    // What only the package holds, beside what cmake --install puts.
    for (std::string_view debianOnly : {"doc/orvtools/changelog.Debian.gz", "lintian/overrides/orvtools"})
        EXPECT_NE(listing.out.find("./usr/share/" + std::string(debianOnly) + "\n"), std::string::npos)
            << listing.out;

    const fs::path root = out->path / "root";
    // Unpacking with -x only extracts the files: it runs no maintainer scripts and registers
    // nothing with the system, so the test needs no root rights.
    PipedRun extract = RunTool(DPKG_DEB_PATH, {"-x", deb.string(), root.string()});
    ASSERT_TRUE(ExitedWith(extract.status, 0)) << extract.err;
    for (const Program& program : programs) {
        if (program.path.empty()) continue;
        EXPECT_NE(listing.out.find("./usr/bin/" + std::string(program.name) + "\n"), std::string::npos);
        PipedRun version = RunTool((root / "usr/bin" / program.name).string(), {"--version"});
        EXPECT_TRUE(ExitedWith(version.status, 0)) << DescribeExit(version.status) << version.error;
        EXPECT_EQ(version.out, VersionLine(program.name));
    }
}

// No error and no warning: every tag lintian shows starts its line with
// its level, "E: " or "W: " for these two.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
    if (std::string_view(LINTIAN_PATH).empty()) GTEST_SKIP() << "lintian is not installed";
    // With --fail-on the exit status already reflects both levels; the loop below checks the
    // output as well and names each offending line.
    PipedRun lint = RunTool(LINTIAN_PATH, {"--fail-on", "error,warning", deb.string()});
    EXPECT_TRUE(ExitedWith(lint.status, 0)) << DescribeExit(lint.status) << lint.out << lint.err;
    std::istringstream lines(lint.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("E: ", 0) != 0 && line.rfind("W: ", 0) != 0) << line;
}

}  // namespace
