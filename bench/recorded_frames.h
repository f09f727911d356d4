#pragma once
// A program run on a scripted front end that keeps the console model as it
// stood at each key read: the frames a terminal is sent as the keys come.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen.h"

// What a program's end (EndProgram, a run-time error) throws here.
struct ProgramEnded {
    int code;
    std::string errorText;
};

// Installs a front end without keys, for benchmarks of console writing and
// of the operations that write on the console.
void StartSilentConsole();

// Runs body with the keys given as NextKey returns them (an extended key is
// 0 and its scan code). Frame k is the model when key k was read; one more
// frame holds the model at the program's end.
std::vector<Screen> RecordFrames(std::string_view keys, const std::function<void()>& body);
