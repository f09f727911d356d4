#pragma once
// How a program under test ended.
#include <optional>
#include <string>

struct ExitStatus {
    bool exited = false;  // ended by exit(): code holds its exit code
    int code = -1;
    int signal = 0;       // killed by this signal
};

ExitStatus ExitFromWaitStatus(int status);
// "exit code 0", "killed by signal 15" or "still running", for failure messages.
std::string DescribeExit(const std::optional<ExitStatus>& status);
// Ended by exit() with exactly this code.
bool ExitedWith(const std::optional<ExitStatus>& status, int code);
