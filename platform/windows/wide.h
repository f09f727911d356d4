#pragma once
// The Windows APIs take names as UTF-16; the programs keep them as UTF-8.
#include <string>
#include <string_view>

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
