#include "system.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "names.h"

namespace {
std::string Upper(std::string_view s)
{
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return u;
}

std::string Join(std::string_view dir, std::string_view name)
{
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    return path += name;
}
}  // namespace

std::string EnvValue(std::string_view name)
{
    const char* value = std::getenv(Upper(name).c_str());
    return value ? value : "";
}

std::string SearchFile(std::string_view name, std::string_view list)
{
    std::string hit = MatchEntry(name, true);
    for (std::size_t start = 0; hit.empty() && start <= list.size();) {
        std::size_t colon = list.find(':', start);
        if (colon == std::string_view::npos) colon = list.size();
        hit = MatchEntry(Join(list.substr(start, colon - start), name), true);
        start = colon + 1;
    }
    return hit;
}

std::string FullPath(std::string_view name)
{
    std::string path(name);
    if (path.empty() || path.front() != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) return path;
        path = Join(cwd, path);
    }
    std::vector<std::string_view> parts;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (std::string_view part : parts) (full += '/') += part;
    return full.empty() ? "/" : full;
}
