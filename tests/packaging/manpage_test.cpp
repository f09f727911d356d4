// The manual pages: lint-clean for both formatters, with the sections a
// reader looks for.
#include <gtest/gtest.h>

#include "programs.h"
#include "work_dir.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// One manual page: its name without the .1, and the sections it needs beyond the common ones. The
// views point at string literals, which last for the whole run.
struct Page {
    std::string_view name;
    std::vector<std::string_view> sections;
};

const std::vector<std::string_view> commonSections = {"NAME", "SYNOPSIS", "DESCRIPTION",
                                                      "ENVIRONMENT", "EXIT STATUS", "EXAMPLES",
                                                      "SEE ALSO"};

const Page pages[] = {
    {"orvinst", {"FILES", "DIAGNOSTICS"}},
    {"glimprint", {"FILES", "DIAGNOSTICS"}},
    {"vidmode", {}},
    {"prnview", {"OPTIONS", "DIAGNOSTICS"}},
};

// GoogleTest finds this by the type of its argument and shows the page's name in its messages
// instead of raw bytes. It has to stay in the namespace of Page.
void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }

std::string PagePath(std::string_view name) {
    return std::string(ORV_MAN_DIR) + "/" + std::string(name) + ".1";
}


// Each TEST_P below runs once for each entry of pages, so a new page needs only a new entry there.
class ManualPage : public testing::TestWithParam<Page> {};

TEST_P(ManualPage, GroffGivesNoWarning) {
    if (std::string_view(GROFF_PATH).empty()) GTEST_SKIP() << "groff is not installed";
    // -ww turns on all warnings and -z drops the formatted text, so whatever is printed is a
    // complaint. The exit status alone would not do, as groff still ends with 0 after a warning.
    PipedRun run = RunTool(GROFF_PATH, {"-ww", "-z", "-man", PagePath(GetParam().name)});
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
    EXPECT_EQ("", run.out + run.err);
}

TEST_P(ManualPage, GroffGivesNoWarningForTheWindowsText) {
    if (std::string_view(GROFF_PATH).empty()) GTEST_SKIP() << "groff is not installed";
    // -rW1 sets a number register before the page is read, so that the text which depends on it is
    // checked as well.
    PipedRun run = RunTool(GROFF_PATH, {"-ww", "-z", "-rW1", "-man", PagePath(GetParam().name)});
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
    EXPECT_EQ("", run.out + run.err);
}

TEST_P(ManualPage, MandocLintGivesNoWarning) {
    if (std::string_view(MANDOC_PATH).empty()) GTEST_SKIP() << "mandoc is not installed";
    // With -T lint mandoc prints its findings and no page, so both outputs must stay empty.
    PipedRun run = RunTool(MANDOC_PATH, {"-T", "lint", PagePath(GetParam().name)});
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
    EXPECT_EQ("", run.out + run.err);
}

TEST_P(ManualPage, HasTheSectionsOfAManualPage) {
    std::ifstream in(PagePath(GetParam().name));
    ASSERT_TRUE(in) << PagePath(GetParam().name);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string_view> wanted = commonSections;
    wanted.insert(wanted.end(), GetParam().sections.begin(), GetParam().sections.end());
    const std::string page = text.str();
    for (std::string_view section : wanted) {
        // Copied to a string because + does not join a string and a string_view.
        const std::string name(section);
        // A heading may be written with or without quotes, as in .SH NAME or .SH "EXIT STATUS".
        // The line end is part of the search, so a longer heading that merely begins with the name
        // does not count.
        EXPECT_TRUE(page.find(".SH " + name + "\n") != std::string::npos ||
                    page.find(".SH \"" + name + "\"\n") != std::string::npos)
            << name << " missing";
    }
}

// The last argument makes the page's name the end of the test's name. GoogleTest allows only
// letters, digits and underscores there and wants each name once, so a page with a hyphen in its
// name would need another form.
INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, testing::ValuesIn(pages),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

// What a Windows user of the zip never meets; each is in some POSIX page.
const std::vector<std::string_view> posixWords = {"LPT1.PRN", "/dev/",   "terminfo", "signal", "TERM",
                                                  "lp -o",    "/bin/sh", "xterm",    "terminal"};

// The text the Windows zip holds of a page, made as its build makes it.
std::string WindowsText(const WorkDir& dir, std::string_view name) {
    const std::string out = (dir.path / (std::string(name) + ".txt")).string();
    // The -D values must come before -P, or the script would not see them.
    PipedRun run = RunTool(CMAKE_PATH, {"-DGROFF=" + std::string(GROFF_PATH), "-DPAGE=" + PagePath(name), "-DOUT=" + out, "-P",
                                        std::string(ORV_SOURCE_DIR) + "/packaging/mantext.cmake"});
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // give. The caller stops on an empty text instead.
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
    return ReadFile(out);
}

// Plain ASCII with CR LF line ends, so that Notepad and type show it right,
// and the words of Windows only; the POSIX page keeps its own.
TEST(WindowsManualText, IsAsciiWithCrLfAndSpeaksOfWindowsOnly) {
    if (std::string_view(GROFF_PATH).empty()) GTEST_SKIP() << "groff is not installed";
    WorkDir dir;
    std::string posixPages;
    for (std::string_view name : {"orvinst", "glimprint", "vidmode"}) {
        const std::string text = WindowsText(dir, name);
        ASSERT_FALSE(text.empty()) << name;
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Plain char may be signed, and then a byte of 0x80 or more would be negative and pass
            // the comparison; the cast prevents that.
            ASSERT_LT(static_cast<unsigned char>(text[i]), 0x80) << name << " at " << i;
            if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << name << " at " << i;
            }
        }
        for (std::string_view word : posixWords) EXPECT_EQ(std::string::npos, text.find(word)) << name << ": " << word;
        // The options behind -P go to the terminal driver and turn off escape sequences and
        // overstriking, which would otherwise split words set in bold or underlined.
        PipedRun posix = RunTool(GROFF_PATH, {"-man", "-Tutf8", "-P-cbou", PagePath(name)});
        posixPages += posix.out;
    }
    // Guards the list itself: a misspelt or outdated word would be absent from the Windows text
    // without proving anything. One page that has the word is enough, so the pages are searched
    // together.
    for (std::string_view word : posixWords) EXPECT_NE(posixPages.find(word), std::string::npos) << word;
    EXPECT_NE(WindowsText(dir, "glimprint").find("PRINTER.PRN"), std::string::npos);
    // The closing mark of the installer's banner is a single byte beyond ASCII on the screen, so
    // the plain text has to spell it as <<.
    EXPECT_NE(WindowsText(dir, "orvinst").find("Installation <<"), std::string::npos);
}

// README.txt and LICENSE.txt of the zip: CR LF, and the byte order mark
// where the text is more than ASCII.
TEST(WindowsNotes, HaveCrLfAndTheByteOrderMarkWhereNeeded) {
    WorkDir dir;
    for (std::string_view name : {"packaging/README-windows.txt", "LICENSE"}) {
        // Both notes go to the same path, each conversion replacing the last, so the result is
        // read before the next pass.
        const std::string out = (dir.path / "note.txt").string();
        PipedRun run = RunTool(CMAKE_PATH, {"-DIN=" + std::string(ORV_SOURCE_DIR) + "/" + std::string(name), "-DOUT=" + out, "-P",
                                            std::string(ORV_SOURCE_DIR) + "/packaging/crlf.cmake"});
        ASSERT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.err;
        const std::string source = ReadFile(std::string(ORV_SOURCE_DIR) + "/" + std::string(name));
        const std::string text = ReadFile(out);
        const bool ascii = std::all_of(source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with the mark. It must do so exactly when the source has a byte beyond ASCII: one in a
        // plain ASCII file is as wrong as none in the other.
        EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0) == 0, !ascii) << name;
        // The mark has three bytes in UTF-8.
        std::string lines = text.substr(ascii ? 0 : 3);
        std::size_t crlf = 0;
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i] == '\n') {
                ASSERT_TRUE(i > 0 && lines[i - 1] == '\r') << name << " at " << i;
                ++crlf;
            }
        // As many line ends as in the source: none lost, none doubled.
        EXPECT_EQ(crlf, static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'))) << name;
    }
}

// The zip's README.txt is for a Windows user: plain ASCII text as Notepad
// shows it, no Markdown marks, none of the Linux ways, and the steps from
// unpacking to the PDF of a listing.
TEST(WindowsNotes, TheReadmeSpeaksOfWindowsOnly) {
    // This is the source text before its line ends are converted, so the lengths below count no
    // CR.
    const std::string text = ReadFile(std::string(ORV_SOURCE_DIR) + "/packaging/README-windows.txt");
    const std::vector<std::string_view> foreign = {
        "apt-get", "/bin/sh", "~/.local", "docs/man", "Debian", "cmake", "terminfo", "LPT1.PRN", "/dev/",
        "sudo",    "man ",    "xterm",    "TERM",     "Linux",  "$HOME", "/usr/",
        // Markdown
        "`", "**", "](", "## ", "|--", "<br>"};
    // The search minds case and spaces: "man " with its space does not hit "manual", which the
    // text has to contain.
    for (std::string_view word : foreign) EXPECT_EQ(std::string::npos, text.find(word)) << word;
    const std::vector<std::string_view> told = {
        "orvinst.exe", "glimprint.exe", "vidmode.exe", "prnview.exe", "Extract All", "cd /d",
        "set \"LPT1=|prnview.exe -o listing.pdf -\"", "PRINTER.PRN", "start PRINTER.pdf", "fonts\\", "manual\\",
        "There is no installer"};
    for (std::string_view words : told) EXPECT_NE(text.find(words), std::string::npos) << words;
    std::size_t lineStart = 0;
    // Runs one step past the last character, so that a final line without a line end is measured
    // too; the check of the character itself has to skip that step.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size()) {
            ASSERT_LT(static_cast<unsigned char>(text[i]), 0x80) << "at " << i;
        }
        if (i == text.size() || text[i] == '\n') {
            EXPECT_LE(i - lineStart, 78u) << text.substr(lineStart, i - lineStart);
            // A Markdown heading counts only at the start of a line, so it cannot be in the list
            // of words above. After a final line end lineStart equals the size, which compare
            // still accepts.
            EXPECT_NE(text.compare(lineStart, 2, "# "), 0) << text.substr(lineStart, i - lineStart);
            lineStart = i + 1;
        }
    }
}

}  // namespace
