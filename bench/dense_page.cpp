// A letter sheet of four inks at 1440 x 720 dpi (or the finest grid the
// model's units hold), printed through the model as a raster printer prints
// it, 24 rows of each ink per pass, with a grey ramp of every ink dithered
// over the whole sheet; then rendered. render_bench runs it and takes its
// peak memory. Usage: dense_page OUTPUT pdf|svg|png
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "outputnames.h"
#include "render.h"
#include "sheets.h"

namespace {
// An ordered dither of the ink's share, the share rising across the sheet
// for each ink from another side.
bool Dot(std::int64_t column, std::int64_t row, std::int64_t columns, std::int64_t rows, std::size_t ink)
{
    static constexpr int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const std::int64_t shares[] = {column * 16 / columns, row * 16 / rows, (columns - 1 - column) * 16 / columns,
                                   (rows - 1 - row) * 16 / rows};
    return bayer[row % 4][column % 4] < shares[ink];
}

std::FILE* output = nullptr;
}  // namespace

int main(int argc, char** argv)
{
    const std::optional<OutputFormat> format = argc == 3 ? FormatOfWord(argv[2]) : std::nullopt;
    if (!format) {
        std::fprintf(stderr, "Usage: dense_page OUTPUT pdf|svg|png\n");
        return 2;
    }
    const std::int32_t cellWidth = std::max(1, UnitsPerInchX / 1440), cellHeight = std::max(1, UnitsPerInchY / 720);
    Strip strip;
    strip.sheetWidth = 8 * UnitsPerInchX + UnitsPerInchX / 2;
    strip.sheetHeight = 11 * UnitsPerInchY;
    const std::int32_t columns = strip.sheetWidth / cellWidth, rows = strip.sheetHeight / cellHeight;
    const InkColor inks[] = {InkColor::Black, InkColor::Cyan, InkColor::Magenta, InkColor::Yellow};
    constexpr std::int32_t passRows = 24;
    bool exact = true;
    for (std::int32_t top = 0; top < rows; top += passRows) {
        for (std::size_t ink = 0; ink < 4; ++ink) {
            DotRaster pass = BlankRaster(inks[ink], 0, std::int64_t(top) * cellHeight, cellWidth, cellHeight, columns,
                                         std::min(passRows, rows - top));
            for (std::int32_t row = 0; row < pass.rows; ++row)
                for (std::int32_t column = 0; column < columns; ++column)
                    if (Dot(column, top + row, columns, rows, ink)) SetCell(pass, column, row);
            exact = PlaceDots(strip, pass) && exact;
        }
    }

    Renderer renderer;
    RenderSetup setup;
    setup.format = *format;
    std::string name = argv[1];
    RenderTarget target;
    target.begin = [&](int page) {
        const std::string path = *format == OutputFormat::Pdf ? name : name + "-" + std::to_string(page);
        output = std::fopen(path.c_str(), "wb");
        return output != nullptr;
    };
    target.write = [](const unsigned char* bytes, std::size_t count) {
        return std::fwrite(bytes, 1, count, output) == count;
    };
    target.end = [](int) { return std::fclose(output) == 0; };
    bool rendered = StartRenderer(renderer, setup, target);
    HandOnAllSheets(strip, [&](const Page& page) { rendered = rendered && RenderPage(renderer, page); });
    rendered = EndRenderer(renderer) && rendered;
    if (!exact) std::fprintf(stderr, "dense_page: dots moved to the nearest cells\n");
    if (!rendered) std::fprintf(stderr, "dense_page: rendering failed: %s\n", renderer.error.c_str());
    return exact && rendered ? 0 : 1;
}
