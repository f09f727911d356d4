#pragma once
// The cross build's programs (WINDOWS_BIN) started under Wine (WINE_PATH)
// in the tests' own prefix (WINE_PREFIX).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// The program under Wine, started in cwd.
inline RunOptions UnderWine(std::string_view name, const std::filesystem::path& cwd)
{
    RunOptions options = ProgramIn(WINE_PATH, cwd.string());
    options.args = {WindowsProgram(name)};
    options.env = WineEnvironment();
    return options;
}
