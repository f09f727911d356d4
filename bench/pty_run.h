#pragma once
// A program run in a fresh 80x25 pseudo-terminal, and what it sends the
// terminal: bytes, write bursts and the time to the last byte. A burst ends
// when, after a read, nothing more arrives within the gap.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

using Clock = std::chrono::steady_clock;

struct PtyRun {
    pid_t pid = -1;
    int master = -1;
    Clock::time_point started;
    int exitCode = -1;  // once ended: the exit code, or 128 + the signal
    bool cursorKeysApplication = false;  // the program asked for SS3 cursor keys
    std::string recent;                  // the end of the output, for a mode split across reads
};

struct ReadTiming {
    std::chrono::microseconds gap{0};           // waited after a read for more of the burst
    std::chrono::microseconds quiet{100000};    // this long without output ends the response
    std::chrono::microseconds firstByte{1000000};  // waited for a response to begin
};

struct Response {
    std::size_t bytes = 0;
    int bursts = 0;
    double ms = -1;       // from the key (or the start) to the last byte; -1: nothing came
    std::string text;
    std::vector<std::pair<double, std::size_t>> reads;  // ms after the mark, bytes
};

// Starts argv[0] (a path) with env as its whole environment; false when the
// terminal or the process could not be made. started is taken just before.
bool StartInPty(PtyRun& run, const std::vector<std::string>& argv, const std::vector<std::string>& env);

// What arrives after mark until the terminal has been quiet for timing.quiet.
Response ReadResponse(PtyRun& run, Clock::time_point mark, const ReadTiming& timing);

// Types the bytes and reads the response to them. The cursor keys (CSI A..D,
// H, F) go in the form the program asked the terminal for.
Response SendKeys(PtyRun& run, std::string_view bytes, const ReadTiming& timing);

// Types the last keys, reads until the program has ended (killing it after
// a few seconds) and reaps it.
void Finish(PtyRun& run, std::string_view lastKeys);
// Ends the program with SIGTERM, as Finish does.
void Stop(PtyRun& run);
