#pragma once
// How far a long run has come, on one line of a terminal: shown once the
// run has lasted about a second, redrawn a few times per second, and cleared
// at the end.
#include <chrono>
#include <cstdint>
#include <string>

using ProgressClock = std::chrono::steady_clock;

struct ProgressLine {
    ProgressClock::time_point start{};
    ProgressClock::time_point drawn{};  // when it was last drawn
    std::size_t width = 0;              // of the line on the terminal; 0: none shown
};

// "prnview: 12 sheets, 1.2 of 5.0 MB read"; inputSize < 0 when unknown.
std::string ProgressText(std::int64_t sheets, std::int64_t bytesRead, std::int64_t inputSize);
// The bytes that draw the line anew at now, or none when it is not yet time.
std::string UpdateProgress(ProgressLine& line, ProgressClock::time_point now, std::int64_t sheets,
                           std::int64_t bytesRead, std::int64_t inputSize);
// The bytes that clear the line, none when none is shown.
std::string ClearProgress(ProgressLine& line);
