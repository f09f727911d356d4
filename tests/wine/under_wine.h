#pragma once
// The cross build's programs (WINDOWS_BIN) started under Wine (WINE_PATH)
// in the tests' own prefix (WINE_PREFIX).
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <termios.h>

#include "exit_status.h"
#include "piped_run.h"
#include "pty_session.h"
#include "spawn.h"

inline std::string WindowsProgram(std::string_view name)
{
    return std::string(WINDOWS_BIN) + "/" + std::string(name) + ".exe";
}

// Wine's prefix, no debugging output, and a crash that fails instead of
// starting the debugger; env after them.
inline std::vector<std::string> WineEnvironment(const std::vector<std::string>& env = {})
{
    std::vector<std::string> all = {"WINEPREFIX=" WINE_PREFIX, "WINEDEBUG=-all", "WINEDLLOVERRIDES=winedbg.exe=d"};
    all.insert(all.end(), env.begin(), env.end());
    return all;
}

// The program under Wine, started in cwd. Wine runs with the address space
// laid out without randomisation (SETARCH_PATH -R), as the unit tests under
// Wine do: tests/support/under-wine says why.
inline RunOptions UnderWine(std::string_view name, const std::filesystem::path& cwd)
{
    RunOptions options = ProgramIn(SETARCH_PATH, cwd.string());
    options.args = {"-R", WINE_PATH, WindowsProgram(name)};
    options.env = WineEnvironment();
    return options;
}

// Now and then Wine loses a program before it reaches main: it ends at once
// with exit code 1, having written nothing but Wine's own client error (one
// that meets a wineserver that is just ending; tests/support/under-wine
// does the same for the unit tests).
inline bool OnlyWineErrors(std::string_view written)
{
    for (std::size_t start = 0; start < written.size();) {
        std::size_t end = written.find('\n', start);
        if (end == std::string_view::npos) end = written.size();
        std::string_view line = written.substr(start, end - start);
        if (!line.empty() && line != "\r" && !line.starts_with("wine client error:")) return false;
        start = end + 1;
    }
    return true;
}

inline bool LostBeforeMain(const std::optional<ExitStatus>& status, std::string_view written)
{
    return ExitedWith(status, 1) && OnlyWineErrors(written);
}

// The one line that says so, which scripts/test shows.
inline void SayStartedOnceMore(const RunOptions& options)
{
    std::string program = options.program;
    for (const std::string& arg : options.args)
        if (arg.ends_with(".exe")) {
            program = arg;
            break;
        }
    std::cerr << "under-wine: " << std::filesystem::path(program).filename().string()
              << " ended with exit code 1 before it printed anything; started once more" << std::endl;
}

// RunPiped, once more where Wine lost the program; a run that wrote
// anything is never repeated.
inline PipedRun RunPipedUnderWine(const RunOptions& options, std::string_view input)
{
    PipedRun run = RunPiped(options, input);
    if (LostBeforeMain(run.status, run.out + run.err)) {
        SayStartedOnceMore(options);
        run = RunPiped(options, input);
    }
    return run;
}

// StartSession, once more where Wine lost the program: it ended before
// Wine's console took the terminal (raw, unechoed) or wrote to it.
inline bool StartUnderWine(PtySession& session, const RunOptions& options, std::string& error)
{
    if (!StartSession(session, options, error)) return false;
    auto started = [&] {
        return !OnlyWineErrors(session.output) || !(ModesNow(session).c_lflag & (ECHO | ICANON));
    };
    // The modes change without output: they are looked at every few milliseconds.
    for (const auto until = std::chrono::steady_clock::now() + waitLimit;
         !started() && !session.exitStatus && std::chrono::steady_clock::now() < until;)
        WaitUntil(session, started, milliseconds(20));
    if (started() || !LostBeforeMain(session.exitStatus, session.output)) return true;
    SayStartedOnceMore(options);
    return StartAgain(session, options, error);
}
