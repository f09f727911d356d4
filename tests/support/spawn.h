#pragma once
// Starting a program under test: its path, directory and environment. The
// environment is this process's own without the variables that would change
// what the programs do, plus a colour terminal in UTF-8, then the test's own.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "exit_status.h"

using std::chrono::milliseconds;

// Generous, for a loaded two-core machine running a sanitizer build.
inline constexpr milliseconds waitLimit{15000};

struct RunOptions {
    std::string program;
    std::vector<std::string> args;   // passed after the program's name
    std::string cwd;
    int rows = 25;                   // the terminal's size, for a run in a terminal
    int cols = 80;
    std::vector<std::string> env;    // "NAME=value", set on top of the defaults
    std::vector<std::string> unset;  // names left out
};

// The program, started in the directory cwd (empty: this process's own).
RunOptions ProgramIn(std::string program, std::string cwd = {});

// Forks and runs the program. In the child, connect (which must not return
// false unless it failed) sets up the standard file descriptors first.
// Returns the child's pid, or -1 with the reason in error when it could not
// be started (the child is then already reaped).
pid_t SpawnChild(const RunOptions& options, const std::function<bool()>& connect,
                 std::string& error);

// Waits at most timeout for the child to end and reaps it; a child still
// running then is killed, and the result is empty.
std::optional<ExitStatus> WaitForChild(pid_t pid, milliseconds timeout);

// A new pseudo-terminal of rows x cols, both ends closed on exec; false
// (with the reason in error) when none could be made.
struct PtyPair {
    int master = -1;
    int slave = -1;
};
bool OpenPty(PtyPair& pty, int rows, int cols, std::string& error);
