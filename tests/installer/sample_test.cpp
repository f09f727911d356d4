/*
 * Patches a copy of the example ORV.EXE with the default settings and expects the same bytes back,
 * since its block already holds them.
 */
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
    // A result of -1 would make the iterators below invalid.
    ASSERT_GT(start, 0);
    EXPECT_EQ(Bytes(sample.begin() + start, sample.begin() + start + ConfigBlockSize), DefaultBlock(0, 0));

    TempDirectory dir;
    WriteFile("ORV.EXE", sample);
    EXPECT_EQ(0, RunOnTestConsole(TestKeys::Esc + "Y", RunInstaller));
    EXPECT_EQ("ORV.EXE  updated", ScreenRowTrimmed(10).substr(22));
    EXPECT_EQ(sample, ReadFile("ORV.EXE"));
}

}  // namespace
