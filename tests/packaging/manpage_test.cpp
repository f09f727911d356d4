// The manual pages: lint-clean for both formatters, with the sections a
// reader looks for.
#include <gtest/gtest.h>

#include "programs.h"

#include <fstream>
#include <sstream>

namespace {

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

void PrintTo(const Page& page, std::ostream* os) { *os << page.name; }

std::string PagePath(std::string_view name) {
    return std::string(ORV_MAN_DIR) + "/" + std::string(name) + ".1";
}


class ManualPage : public testing::TestWithParam<Page> {};

TEST_P(ManualPage, GroffGivesNoWarning) {
    if (std::string_view(GROFF_PATH).empty()) GTEST_SKIP() << "groff is not installed";
    PipedRun run = RunTool(GROFF_PATH, {"-ww", "-z", "-man", PagePath(GetParam().name)});
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
    EXPECT_EQ(run.out + run.err, "");
}

TEST_P(ManualPage, MandocLintGivesNoWarning) {
    if (std::string_view(MANDOC_PATH).empty()) GTEST_SKIP() << "mandoc is not installed";
    PipedRun run = RunTool(MANDOC_PATH, {"-T", "lint", PagePath(GetParam().name)});
    EXPECT_TRUE(ExitedWith(run.status, 0)) << DescribeExit(run.status) << run.error;
    EXPECT_EQ(run.out + run.err, "");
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
        const std::string name(section);
        EXPECT_TRUE(page.find(".SH " + name + "\n") != std::string::npos ||
                    page.find(".SH \"" + name + "\"\n") != std::string::npos)
            << name << " missing";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, ManualPage, testing::ValuesIn(pages),
                         [](const testing::TestParamInfo<Page>& info) { return std::string(info.param.name); });

}  // namespace
