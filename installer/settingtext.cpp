#include "settingtext.h"

#include <algorithm>
#include <cstdint>

#include "cp437.h"

namespace {
enum class Kind { Mode, Mask, Colour, Number, Sensitivity, Mono };

// A field by its name, with the values its dialog can produce.
struct Setting {
    std::string_view name;
    Kind kind;
    int low, high;
    std::uint8_t ConfigRecord::*byte;  // every kind but Mask and Sensitivity
    std::int16_t ConfigRecord::*word;  // Sensitivity
};

constexpr std::size_t MaskRoom = sizeof(ConfigRecord{}.directoryMask.chars);

constexpr Setting Settings[] = {
    {"videoMode", Kind::Mode, 0, ModeCount - 1, &ConfigRecord::videoMode, nullptr},
    {"directoryMask", Kind::Mask, 0, int(MaskRoom), nullptr, nullptr},
    {"menuBackground", Kind::Colour, 0, 15, &ConfigRecord::menuBackground, nullptr},
    {"editorBackground", Kind::Colour, 0, 15, &ConfigRecord::editorBackground, nullptr},
    {"normalTextColor", Kind::Colour, 0, 15, &ConfigRecord::normalTextColor, nullptr},
    {"blockTextColor", Kind::Colour, 0, 15, &ConfigRecord::blockTextColor, nullptr},
    {"menuBorder", Kind::Colour, 0, 15, &ConfigRecord::menuBorder, nullptr},
    {"editorBorder", Kind::Colour, 0, 15, &ConfigRecord::editorBorder, nullptr},
    {"menuColor", Kind::Colour, 1, 5, &ConfigRecord::menuColor, nullptr},
    {"timeBoxColor", Kind::Colour, 0, 15, &ConfigRecord::timeBoxColor, nullptr},
    {"menuFiles", Kind::Colour, 0, 15, &ConfigRecord::menuFiles, nullptr},
    {"menuDirectories", Kind::Colour, 0, 15, &ConfigRecord::menuDirectories, nullptr},
    {"mouseCheck", Kind::Number, 0, 1, &ConfigRecord::mouseCheck, nullptr},
    // A number field two columns wide.
    {"mouseXSensitivity", Kind::Sensitivity, -9, 99, nullptr, &ConfigRecord::mouseXSensitivity},
    {"mouseYSensitivity", Kind::Sensitivity, -9, 99, nullptr, &ConfigRecord::mouseYSensitivity},
    {"snowCheck", Kind::Number, 0, 1, &ConfigRecord::snowCheck, nullptr},
    {"monoDisplay", Kind::Mono, 0, 1, &ConfigRecord::monoDisplay, nullptr},
    {"keyRepeatRate", Kind::Number, 0, 31, &ConfigRecord::keyRepeatRate, nullptr},
    {"keyRepeatDelay", Kind::Number, 0, 3, &ConfigRecord::keyRepeatDelay, nullptr},
    {"autoDetectRows", Kind::Number, 0, 1, &ConfigRecord::autoDetectRows, nullptr},
};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    auto upper = [](char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return upper(x) == upper(y); });
}

// An optional sign and decimal digits, nothing else.
bool ParseDecimal(std::string_view text, int& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    if (text.empty() || text.size() > 6) return false;
    int magnitude = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        magnitude = magnitude * 10 + (ch - '0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The entry of names equal to text in any case, or -1.
template <std::size_t N, std::size_t Count>
int NameIndex(const ShortString<N> (&names)[Count], std::string_view text)
{
    for (std::size_t i = 0; i < Count; ++i)
        if (SameIgnoringCase(Text(names[i]), text)) return int(i);
    return -1;
}

std::string Allowed(const Setting& s)
{
    const std::string range = s.high - s.low == 1 ? std::to_string(s.low) + " or " + std::to_string(s.high)
                                                   : std::to_string(s.low) + " to " + std::to_string(s.high);
    switch (s.kind) {
    case Kind::Mode: return "allowed " + range + ", or MONO, CGA, EGA, VGA, C132";
    case Kind::Colour:
        return "allowed " + range + ", or a colour name from " + std::string(Text(ColorNames[s.low])) + " to " +
               std::string(Text(ColorNames[s.high]));
    case Kind::Mask:
        return "allowed up to " + std::to_string(MaskRoom) + " characters from space to ~, without a trailing blank";
    default: return "allowed " + range;
    }
}

bool MaskCanBeTyped(std::string_view text)
{
    // The field takes the printable ASCII characters and drops trailing blanks.
    return text.size() <= MaskRoom && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 32 && ch <= 126; }) &&
           (text.empty() || text.back() != ' ');
}

// Stores value into c; false when the field's dialog could not produce it.
bool Store(ConfigRecord& c, const Setting& s, std::string_view value)
{
    if (s.kind == Kind::Mask) {
        if (!MaskCanBeTyped(value)) return false;
        Assign(c.directoryMask, value);
        return true;
    }
    int number = 0;
    if (!ParseDecimal(value, number)) {
        if (s.kind == Kind::Mode) number = NameIndex(ModeNames, value);
        else if (s.kind == Kind::Colour) number = NameIndex(ColorNames, value);
        else return false;
        if (number < 0) return false;
    }
    if (number < s.low || number > s.high) return false;
    if (s.kind == Kind::Sensitivity) c.*s.word = static_cast<std::int16_t>(number);
    else c.*s.byte = static_cast<std::uint8_t>(number);
    return true;
}

std::string ValueText(const ConfigRecord& c, const Setting& s)
{
    switch (s.kind) {
    case Kind::Mask: {
        std::string text;
        for (char ch : Text(c.directoryMask)) text += Cp437Utf8(static_cast<std::uint8_t>(ch));
        return text;
    }
    case Kind::Sensitivity:
        // Both files keep the low byte only, which holds -9..-1 as 247..255.
        return std::to_string(static_cast<std::int8_t>(static_cast<std::uint8_t>(c.*s.word)));
    default: return std::to_string(c.*s.byte);
    }
}
}  // namespace

std::string SettingLines(const ConfigRecord& c, std::string_view lineEnd)
{
    std::string lines;
    for (const Setting& s : Settings) {
        lines += s.name;
        lines += '=';
        lines += ValueText(c, s);
        lines += lineEnd;
    }
    return lines;
}

std::vector<std::string> ApplySettings(ConfigRecord& c, const std::vector<std::string_view>& assignments)
{
    std::vector<std::string> refusals;
    std::string_view monoAssignment;
    for (std::string_view a : assignments) {
        const std::size_t equals = a.find('=');
        if (equals == std::string_view::npos) {
            refusals.push_back(std::string(a) + ": not a name=value assignment");
            continue;
        }
        const std::string_view name = a.substr(0, equals), value = a.substr(equals + 1);
        const auto s = std::find_if(std::begin(Settings), std::end(Settings),
                                    [&](const Setting& each) { return each.name == name; });
        if (s == std::end(Settings)) {
            refusals.push_back(std::string(a) + ": no such setting (the names are those of orvinst --show)");
        } else if (!Store(c, *s, value)) {
            refusals.push_back(std::string(a) + ": " + Allowed(*s));
        } else if (s->kind == Kind::Mono) {
            monoAssignment = a;
        }
    }
    const int mono = c.videoMode == 0 ? 1 : 0;
    if (!monoAssignment.empty() && refusals.empty() && c.monoDisplay != mono)
        refusals.push_back(std::string(monoAssignment) + ": follows videoMode, allowed " + std::to_string(mono) +
                           " here (1 only with videoMode=0)");
    return refusals;
}
