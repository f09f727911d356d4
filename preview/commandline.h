#pragma once
// prnview's command line: what to read, where to write it, and how the paper
// and the printer are set up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "outputnames.h"
#include "page.h"

enum class FamilyChoice : std::uint8_t { Auto, NinePin, TwentyFourPin };

struct CommandLine {
    std::string input;                  // empty: standard input ("-" too)
    std::string output;                 // empty: the default name; "-": standard output
    std::optional<OutputFormat> format; // none: from the output's name, else PDF
    // The sheet and the head's home on it, in the printer model's units.
    std::int32_t sheetWidth = UnitsPerInchX * 17 / 2;  // letter, 8.5 x 11 in
    std::int32_t sheetHeight = UnitsPerInchY * 11;
    std::int32_t offsetX = UnitsPerInchX / 4;
    std::int32_t offsetY = UnitsPerInchY / 4;
    FamilyChoice printer = FamilyChoice::Auto;
    int dpi = 144;
    bool dpiGiven = false;              // --dpi: it says so when it changes nothing
    std::string font = "monospace";
    int firstPage = 1, lastPage = INT32_MAX;  // --pages: the sheets drawn
    std::string pages;                  // as given, for messages
    bool quiet = false;
};

// The synopsis shown with --help and after a wrong command line.
inline constexpr std::string_view commandSynopsis = "[OPTIONS] [FILE|-]";

// Reads the arguments after the program's name. On a wrong command line
// returns false with the reason in error ("unknown option -x").
bool ParseCommandLine(const std::vector<std::string_view>& args, CommandLine& line, std::string& error);

// The format the document is written in: -f, else the output's extension,
// else PDF (a command line whose extension names no format is wrong).
OutputFormat ChosenFormat(const CommandLine& line);
