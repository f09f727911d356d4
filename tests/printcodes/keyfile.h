#pragma once
// Building key files for the tests.
#include <string>
#include <string_view>
#include <vector>

// An entry line: the name in columns 1..39, then text from column 40.
inline std::string EntryLine(std::string_view fromColumn40, std::string_view name = "Entry")
{
    std::string line(name);
    line.resize(39, ' ');
    return line += fromColumn40;
}

// Lines joined with CR LF ends.
inline std::string KeyFileText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
