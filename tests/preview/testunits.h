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

inline DotRaster RasterInTestUnits(DotRaster r)
{
    r.left = TestUnits(r.left, testScaleX);
    r.top = TestUnits(r.top, testScaleY);
    r.cellWidth = TestUnits(r.cellWidth, testScaleX);
    r.cellHeight = TestUnits(r.cellHeight, testScaleY);
    return r;
}

// The page as the tests count it; finer dots than the test units (ESC/P 2
// rasters) are for the tests that read the model's units.
inline Page PageInTestUnits(Page page)
{
    page.width = TestUnits(page.width, testScaleX);
    page.height = TestUnits(page.height, testScaleY);
    for (TextRun& run : page.texts) {
        run.x = TestUnits(run.x, testScaleX);
        run.advance = TestUnits(run.advance, testScaleX);
        run.gap = TestUnits(run.gap, testScaleX);
        run.baseline = TestUnits(run.baseline, testScaleY);
        run.size = TestUnits(run.size, testScaleY);
    }
    for (Box& box : page.rules) {
        box.x = TestUnits(box.x, testScaleX);
        box.width = TestUnits(box.width, testScaleX);
        box.y = TestUnits(box.y, testScaleY);
        box.height = TestUnits(box.height, testScaleY);
    }
    for (DotRaster& r : page.dots) r = RasterInTestUnits(r);
    return page;
}

// A page made in test units, in the model's.
inline Page PageInModelUnits(Page page)
{
    page.width *= testScaleX;
    page.height *= testScaleY;
    for (TextRun& run : page.texts) {
        run.x *= testScaleX;
        run.advance *= testScaleX;
        run.gap *= testScaleX;
        run.baseline *= testScaleY;
        run.size *= testScaleY;
    }
    for (Box& box : page.rules) {
        box.x *= testScaleX;
        box.width *= testScaleX;
        box.y *= testScaleY;
        box.height *= testScaleY;
    }
    for (DotRaster& r : page.dots) {
        r.left *= testScaleX;
        r.top *= testScaleY;
        r.cellWidth *= testScaleX;
        r.cellHeight *= testScaleY;
    }
    return page;
}
