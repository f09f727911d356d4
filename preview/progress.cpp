#include "progress.h"

#include <cstdio>

namespace {
constexpr std::chrono::milliseconds firstAfter{1000}, redrawEvery{200};

// "640 KB", "1.2 MB": what a person reads at a glance.
std::string Amount(std::int64_t bytes, bool withUnit)
{
    char text[32];
    if (bytes < 1000 * 1000) std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(bytes / 1000), withUnit ? " KB" : "");
    else std::snprintf(text, sizeof text, "%.1f%s", static_cast<double>(bytes) / 1e6, withUnit ? " MB" : "");
    return text;
}
}  // namespace

std::string ProgressText(std::int64_t sheets, std::int64_t bytesRead, std::int64_t inputSize)
{
    std::string text = "prnview: " + std::to_string(sheets) + (sheets == 1 ? " sheet, " : " sheets, ");
    // One unit for both when the size is known: "1.2 of 5.0 MB".
    const bool sameUnit = inputSize >= 0 && (bytesRead < 1000 * 1000) == (inputSize < 1000 * 1000);
    if (inputSize < 0) return text + Amount(bytesRead, true) + " read";
    return text + Amount(bytesRead, !sameUnit) + " of " + Amount(inputSize, true) + " read";
}

std::string UpdateProgress(ProgressLine& line, ProgressClock::time_point now, std::int64_t sheets,
                           std::int64_t bytesRead, std::int64_t inputSize)
{
    if (now - line.start < firstAfter || (line.width > 0 && now - line.drawn < redrawEvery)) return {};
    const std::string text = ProgressText(sheets, bytesRead, inputSize);
    // A shorter line blanks what is left of the longer one before it.
    const std::size_t blanks = line.width > text.size() ? line.width - text.size() : 0;
    line.width = text.size();
    line.drawn = now;
    return "\r" + text + std::string(blanks, ' ') + std::string(blanks, '\b');
}

std::string ClearProgress(ProgressLine& line)
{
    if (line.width == 0) return {};
    const std::string clear = "\r" + std::string(line.width, ' ') + "\r";
    line.width = 0;
    return clear;
}
