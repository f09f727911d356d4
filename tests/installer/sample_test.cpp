#include <gtest/gtest.h>

#include "fixtures.h"
#include "mainflow.h"
#include "patcher.h"
#include "screen.h"
#include "testfrontend.h"

namespace {

TEST(SampleExecutable, HoldsTheDefaultBlockAndTakesTheDefaultsUnchanged)
{
    const Bytes sample = ReadFile(ORV_EXAMPLES_DIR "/ORV.EXE");
    const int start = FindMarker(sample.data(), static_cast<int>(sample.size()));
    ASSERT_GT(start, 0);
    EXPECT_EQ(Bytes(sample.begin() + start, sample.begin() + start + ConfigBlockSize), DefaultBlock(0, 0));

    TempDirectory dir;
    WriteFile("ORV.EXE", sample);
    EXPECT_EQ(RunOnTestConsole(TestKeys::Esc + "Y", RunInstaller), 0);
    EXPECT_EQ(ScreenRowTrimmed(10).substr(22), "ORV.EXE  updated");
    EXPECT_EQ(ReadFile("ORV.EXE"), sample);
}

}  // namespace
