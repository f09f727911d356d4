/*
 * Looks up environment values, absolute paths and the program's name. Paths are resolved as text,
 * so symbolic links are not followed and the file need not exist.
 */
#include "system.h"

#include <unistd.h>

#include <cerrno>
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
}  // namespace

std::string EnvValue(std::string_view name)
{
    const char* value = std::getenv(Upper(name).c_str());
    return value ? value : "";
}

std::string FullPath(std::string_view name)
{
    std::string path(name);
    if (path.empty() || path.front() != '/') {
        char cwd[PATH_MAX];
        // Without a current directory the name goes back as it came, still relative.
        if (getcwd(cwd, sizeof cwd) == nullptr) return path;
        path = JoinPath(cwd, path);
    }
    // These views point into path, which must stay unchanged until full is built.
    std::vector<std::string_view> parts;
    std::string_view rest = path;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root ".." has nothing to remove and is dropped: "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string full;
    for (std::string_view part : parts) (full += '/') += part;
    return full.empty() ? "/" : full;
}

std::string ProgramName() { return program_invocation_short_name; }
