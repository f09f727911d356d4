#pragma once
// A program run with pipes for its standard input, output and error and no
// terminal at all, as from a script.
#include <optional>
#include <string>
#include <string_view>

#include "exit_status.h"
#include "spawn.h"

struct PipedRun {
    std::string out;
    std::string err;
    std::optional<ExitStatus> status;  // empty when it could not start or was killed for taking too long
    std::string error;                 // why it could not start
};

// Feeds input, then closes the program's standard input; waits at most timeout.
PipedRun RunPiped(const RunOptions& options, std::string_view input,
                  milliseconds timeout = waitLimit);
