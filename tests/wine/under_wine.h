#pragma once
// The cross build's programs (WINDOWS_BIN) started under Wine (WINE_PATH).
#include <filesystem>
#include <string>
#include <string_view>

#include "spawn.h"

inline std::string WindowsProgram(std::string_view name)
{
    return std::string(WINDOWS_BIN) + "/" + std::string(name) + ".exe";
}

// The program under Wine, started in cwd.
inline RunOptions UnderWine(std::string_view name, const std::filesystem::path& cwd)
{
    RunOptions options = ProgramIn(WINE_PATH, cwd.string());
    options.args = {WindowsProgram(name)};
    return options;
}
