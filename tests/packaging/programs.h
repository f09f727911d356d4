#pragma once
// The programs as built, their synopsis, what their usage must name, and running a
// program or tool with arguments as a script would.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "piped_run.h"

struct Program {
    std::string_view name;
    std::string_view path;                 // empty when it is not built
    std::string_view synopsis;             // what follows the name in the usage line
    std::vector<std::string_view> mentions;  // files, variables and options the usage names
};

inline const std::array<Program, 4> programs = {{
    {"orvinst", ORVINST_PATH, "[--help | --version | --show[=FILE] | --set NAME=VALUE...]",
     {"ORV.EXE", "ORVINST.DAT", "TERM", "ESCDELAY", "--show", "--set"}},
    {"glimprint", GLIMPRINT_PATH, "[--help | --version]", {"GLIM.KEY", "LPT1.PRN", "LPT1", "PATH", "TERM", "LANG", "ESCDELAY"}},
    {"vidmode", VIDMODE_PATH, "[--help | --version]", {"TERM", "COLUMNS"}},
    {"prnview", PRNVIEW_PATH, "[OPTIONS] [FILE|-]",
     {"-o OUT", "--format", "--paper", "--offset", "--printer", "--dpi", "--font", "-q", "LPT1"}},
}};

inline void PrintTo(const Program& program, std::ostream* os) { *os << program.name; }

inline std::string ProgramName(const testing::TestParamInfo<Program>& info) {
    return std::string(info.param.name);
}

inline std::string VersionLine(std::string_view name) {
    return std::string(name) + " " + ORV_VERSION + "\n";
}

// No terminal, no input; generous for a loaded machine building a package.
inline PipedRun RunTool(std::string_view program, std::vector<std::string> args,
                        std::vector<std::string> env = {}) {
    RunOptions options;
    options.program = program;
    options.args = std::move(args);
    options.env = std::move(env);
    return RunPiped(options, "", milliseconds(300000));
}
