#include "commandline.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

struct Unit {
    std::string_view name;
    double perInch;
};
constexpr std::array<Unit, 2> units = {{{"in", 1.0}, {"mm", 25.4}}};

// A number with its unit, if it has one: "8.5", "8.5in", "210mm".
struct Length {
    double value = 0;
    const Unit* unit = nullptr;
};

// The sheet may be a card or a banner, within what a PDF page can hold.
constexpr double smallestSheet = 1.0, largestSheet = 200.0;  // inches
// Pictures past this many pixels per side are more than cairo draws.
constexpr double largestPicture = 32000.0;

struct PaperName {
    std::string_view name;
    std::int32_t width, height;  // in the printer model's units
};
constexpr std::int32_t Millimetres(std::int32_t mm, std::int32_t perInch) { return (mm * perInch * 10 + 127) / 254; }
constexpr std::array<PaperName, 3> papers = {{
    {"letter", UnitsPerInchX * 17 / 2, UnitsPerInchY * 11},
    {"a4", Millimetres(210, UnitsPerInchX), Millimetres(297, UnitsPerInchY)},
    {"legal", UnitsPerInchX * 17 / 2, UnitsPerInchY * 14},
}};

// Digits with a decimal point or without: how many characters were taken,
// none when no digit was. (The library's own parser of every floating-point
// form would make the program a fifth larger.)
std::size_t ParseDecimal(std::string_view text, double& value)
{
    value = 0;
    std::size_t at = 0, digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) value = value * 10 + (text[at] - '0');
    if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits, scale /= 10)
            value += (text[at] - '0') * scale;
    }
    return digits > 0 ? at : 0;
}

std::optional<Length> ParseLength(std::string_view text)
{
    Length length;
    const std::size_t taken = ParseDecimal(text, length.value);
    if (taken == 0 || !std::isfinite(length.value)) return std::nullopt;
    const std::string_view unit = text.substr(taken);
    if (unit.empty()) return length;
    for (const Unit& known : units)
        if (unit == known.name) length.unit = &known;
    if (!length.unit) return std::nullopt;
    return length;
}

// "AxB" with the separator given, in inches; a unit on the second alone holds
// for both, and a number without any unit is only allowed for zero.
std::optional<std::pair<double, double>> ParsePair(std::string_view text, char separator)
{
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return std::nullopt;
    std::optional<Length> first = ParseLength(text.substr(0, at));
    std::optional<Length> second = ParseLength(text.substr(at + 1));
    if (!first || !second) return std::nullopt;
    if (!first->unit) first->unit = second->unit;
    double inches[2];
    for (int i = 0; i < 2; ++i) {
        const Length& length = i == 0 ? *first : *second;
        if (!length.unit && length.value != 0) return std::nullopt;
        inches[i] = length.unit ? length.value / length.unit->perInch : 0.0;
    }
    return std::pair{inches[0], inches[1]};
}

std::int32_t ToUnits(double inches, std::int32_t perInch)
{
    return static_cast<std::int32_t>(std::lround(inches * perInch));
}

// What a value of the right form but out of range is told.
constexpr std::string_view paperRange = "each side from 1 to 200 in (25.4 to 5080 mm)";

bool ParsePaper(std::string_view text, CommandLine& line, std::string& outOfRange)
{
    for (const PaperName& paper : papers) {
        if (text == paper.name) {
            line.sheetWidth = paper.width;
            line.sheetHeight = paper.height;
            return true;
        }
    }
    const auto size = ParsePair(text, 'x');
    if (!size) return false;
    for (double side : {size->first, size->second})
        if (!(side >= smallestSheet && side <= largestSheet)) {
            outOfRange = paperRange;
            return false;
        }
    line.sheetWidth = ToUnits(size->first, UnitsPerInchX);
    line.sheetHeight = ToUnits(size->second, UnitsPerInchY);
    return true;
}

bool ParseOffset(std::string_view text, CommandLine& line)
{
    const auto offset = ParsePair(text, ',');
    if (!offset || !(offset->first >= 0 && offset->first <= largestSheet) ||
        !(offset->second >= 0 && offset->second <= largestSheet))
        return false;
    line.offsetX = ToUnits(offset->first, UnitsPerInchX);
    line.offsetY = ToUnits(offset->second, UnitsPerInchY);
    return true;
}

bool ParseNumber(std::string_view text, int& value)
{
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size();
}

// A whole number; one too large for an int is taken as the largest, out of
// range for the checks that follow.
bool ParseDpi(std::string_view text, CommandLine& line)
{
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), line.dpi);
    if (problem == std::errc::result_out_of_range) line.dpi = INT32_MAX;
    return problem != std::errc::invalid_argument && end == text.data() + text.size();
}

// "3-5", "3" (that sheet alone) or "3-" (from it to the end), from 1.
bool ParsePages(std::string_view text, CommandLine& line)
{
    const std::size_t dash = text.find('-');
    const std::string_view first = text.substr(0, dash);
    const std::string_view last = dash == std::string_view::npos ? first : text.substr(dash + 1);
    if (!ParseNumber(first, line.firstPage) || line.firstPage < 1) return false;
    if (last.empty() && dash != std::string_view::npos) line.lastPage = INT32_MAX;
    else if (!ParseNumber(last, line.lastPage) || line.lastPage < line.firstPage) return false;
    line.pages = text;
    return true;
}

bool ParsePrinter(std::string_view text, CommandLine& line)
{
    if (text == "auto") line.printer = FamilyChoice::Auto;
    else if (text == "9") line.printer = FamilyChoice::NinePin;
    else if (text == "24") line.printer = FamilyChoice::TwentyFourPin;
    else return false;
    return true;
}

// What an option's value must be, for the message about a wrong one.
struct ValueOption {
    std::string_view shortName, longName, wanted;
};
constexpr std::array<ValueOption, 8> valueOptions = {{
    {"-o", "", "a file name or -"},
    {"-f", "--format", "pdf, png or svg"},
    {"", "--paper", "letter, a4, legal or WxH in in or mm, such as 8.5x11in"},
    {"", "--offset", "X,Y in in or mm, such as 0.25in,0.25in"},
    {"", "--printer", "9, 24 or auto"},
    {"", "--dpi", "a number of dots per inch"},
    {"", "--font", "a font family"},
    {"", "--pages", "FIRST-LAST sheets from 1, such as 3-5, 3 or 3-"},
}};

// outOfRange: why a value of the right form is refused.
bool SetValue(std::string_view option, std::string_view value, CommandLine& line, std::string& outOfRange)
{
    if (option == "-o") {
        if (value.empty()) return false;
        line.output = value;
        return true;
    }
    if (option == "-f" || option == "--format") {
        line.format = FormatOfWord(value);
        return line.format.has_value();
    }
    if (option == "--paper") return ParsePaper(value, line, outOfRange);
    if (option == "--offset") return ParseOffset(value, line);
    if (option == "--printer") return ParsePrinter(value, line);
    if (option == "--dpi") {
        line.dpiGiven = true;
        return ParseDpi(value, line);
    }
    if (option == "--pages") return ParsePages(value, line);
    if (option == "--font") {
        line.font = value;
        return !value.empty();
    }
    return false;
}

const ValueOption* FindValueOption(std::string_view name)
{
    for (const ValueOption& option : valueOptions)
        if (name == option.shortName || name == option.longName) return &option;
    return nullptr;
}

}  // namespace

bool ParseCommandLine(const std::vector<std::string_view>& args, CommandLine& line, std::string& error)
{
    bool haveInput = false, optionsEnded = false;
    std::string_view dpiText;  // as given, for its message
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (haveInput) {
                error = "one input at most: " + std::string(arg);
                return false;
            }
            haveInput = true;
            line.input = arg == "-" ? "" : std::string(arg);
            continue;
        }
        if (arg == "-q") {
            line.quiet = true;
            continue;
        }
        // The value follows as the next argument, after '=' for a long
        // option, or right after a short one ("-opage.png").
        std::string_view name = arg, value;
        bool attached = false;
        if (const std::size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            attached = true;
        } else if (!arg.starts_with("--") && arg.size() > 2) {
            name = arg.substr(0, 2);
            value = arg.substr(2);
            attached = true;
        }
        const ValueOption* option = FindValueOption(name);
        if (!option) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (!attached) {
            if (i + 1 == args.size()) {
                error = "option " + std::string(name) + " needs " + std::string(option->wanted);
                return false;
            }
            value = args[++i];
        }
        std::string outOfRange;
        if (!SetValue(name, value, line, outOfRange)) {
            error = "option " + std::string(name) + ": " + std::string(value) +
                    (outOfRange.empty() ? " is not " + std::string(option->wanted) : " is out of range: " + outOfRange);
            return false;
        }
        if (name == "--dpi") dpiText = value;
    }
    if (!line.format && line.output != "-" && HasExtension(line.output) && !FormatOfName(line.output)) {
        error = "the extension of " + line.output + " names no format: give -f pdf, png or svg";
        return false;
    }
    const double inchesX = line.sheetWidth / double(UnitsPerInchX), inchesY = line.sheetHeight / double(UnitsPerInchY);
    if (line.offsetX >= line.sheetWidth || line.offsetY >= line.sheetHeight) {
        error = "option --offset: the head's home must lie on the sheet";
        return false;
    }
    // The pictures' largest side within what cairo draws.
    const int mostDpi = static_cast<int>(largestPicture / std::max(inchesX, inchesY));
    if (line.dpi < 1 || (ChosenFormat(line) == OutputFormat::Png && line.dpi > mostDpi)) {
        error = "option --dpi: " + std::string(dpiText) + " is out of range: from 1 to " + std::to_string(mostDpi) +
                " for this sheet";
        return false;
    }
    return true;
}

OutputFormat ChosenFormat(const CommandLine& line)
{
    if (line.format) return *line.format;
    if (line.output != "-")
        if (const auto named = FormatOfName(line.output)) return *named;
    return OutputFormat::Pdf;
}
