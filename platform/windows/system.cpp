/*
 * Asks Windows for environment values, full paths and the program's name, as UTF-8.
 */
#include "system.h"

#include <windows.h>

#include <cstdlib>

#include "wide.h"

std::string EnvValue(std::string_view name)
{
    // Environment names are case-insensitive on Windows.
    std::wstring wide = Wide(name);
    DWORD n = GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
    if (n == 0) return {};
    // The first count includes the closing null, the second does not: "abc" gives 4, then 3, and
    // resize drops the extra character.
    std::wstring value(n, L'\0');
    n = GetEnvironmentVariableW(wide.c_str(), value.data(), n);
    value.resize(n);
    return Narrow(value);
}

std::string FullPath(std::string_view name)
{
    std::wstring wide = Wide(name);
    DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return std::string(name);
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    full.resize(n);
    return Narrow(full);
}

std::string ProgramName()
{
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring_view name(path, n);
    // Without a separator, npos + 1 wraps to 0 and the whole name stays.
    name.remove_prefix(name.find_last_of(L"\\/") + 1);
    // Any case of the extension matches; a name that is nothing but ".exe" is kept.
    if (name.size() > 4 && _wcsicmp(name.data() + name.size() - 4, L".exe") == 0) name.remove_suffix(4);
    return Narrow(name);
}
