#include "names.h"

#include <windows.h>

#include "wide.h"

namespace {
bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The directory part of path, with its separator ("C:" for a drive alone).
std::string_view Folder(std::string_view path)
{
    std::size_t end = path.size();
    while (end > 0 && !IsSeparator(path[end - 1]) && path[end - 1] != ':') --end;
    return path.substr(0, end);
}
}  // namespace

// The file system ignores case already; the entry's own spelling is kept,
// so that a file rewritten keeps the name it had.
std::string MatchEntry(std::string_view path, bool filesOnly)
{
    std::string_view base = path.substr(Folder(path).size());
    if (base.empty() || base.find_first_of("*?") != std::string_view::npos) return {};
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return {};
    FindClose(search);
    if (filesOnly && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return std::string(Folder(path)) + Narrow(found.cFileName);
}

const char PathListSeparator = ';';

std::string JoinPath(std::string_view dir, std::string_view name)
{
    std::string path(dir);
    // "C:" alone is that drive's current directory.
    if (!path.empty() && !IsSeparator(path.back()) && path.back() != ':') path += '\\';
    return path += name;
}

std::string DiskName(std::string_view name)
{
    std::string existing = MatchEntry(name);
    return existing.empty() ? std::string(name) : existing;
}
