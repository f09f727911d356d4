#pragma once
// The model's tests and the renderer's count across in 1/720 in and down in
// 1/1080 in, the units of the 9- and 24-pin printers' own commands; pages
// are scaled between those and the model's finer units. A position that is
// no whole number of test units fails the test that reads it.
#include <gtest/gtest.h>

#include <cstdint>

#include "page.h"

constexpr std::int32_t testScaleX = UnitsPerInchX / 720, testScaleY = UnitsPerInchY / 1080;

// Model units to test units, each value checked to divide exactly.
template <typename T>
T TestUnits(T units, std::int32_t scale)
{
    EXPECT_EQ(0, units % scale) << units << " is not a whole number of test units";
    return T(units / scale);
}

// Every position and size of the page through across and down.
template <typename Across, typename Down>
Page ScaledPage(Page page, Across across, Down down)
{
    page.width = across(page.width);
    page.height = down(page.height);
    for (TextRun& run : page.texts) {
        run.x = across(run.x);
        run.advance = across(run.advance);
        run.gap = across(run.gap);
        run.baseline = down(run.baseline);
        run.size = down(run.size);
    }
    for (Box& box : page.rules) box = Box{across(box.x), down(box.y), across(box.width), down(box.height), box.color};
    for (DotRaster& r : page.dots) {
        r.left = across(r.left);
        r.cellWidth = across(r.cellWidth);
        r.top = down(r.top);
        r.cellHeight = down(r.cellHeight);
    }
    return page;
}

// The page as the tests count it; finer dots than the test units (ESC/P 2
// rasters) are for the tests that read the model's units.
inline Page PageInTestUnits(const Page& page)
{
    return ScaledPage(
        page, [](auto units) { return TestUnits(units, testScaleX); }, [](auto units) { return TestUnits(units, testScaleY); });
}

// A page made in test units, in the model's.
inline Page PageInModelUnits(const Page& page)
{
    return ScaledPage(
        page, [](auto units) { return decltype(units)(units * testScaleX); },
        [](auto units) { return decltype(units)(units * testScaleY); });
}
