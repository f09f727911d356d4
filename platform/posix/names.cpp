#include "names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

bool Usable(const std::string& path, bool filesOnly)
{
    struct stat st;
    if (!filesOnly) return lstat(path.c_str(), &st) == 0;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}
}  // namespace

std::string MatchEntry(std::string_view path, bool filesOnly)
{
    std::string exact(path);
    if (Usable(exact, filesOnly)) return exact;

    std::size_t slash = path.rfind('/');
    std::string prefix(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (base.empty()) return {};

    std::vector<std::string> variants;
    if (DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str())) {
        while (const dirent* entry = readdir(dir))
            if (EqualIgnoringCase(entry->d_name, base)) variants.emplace_back(entry->d_name);
        closedir(dir);
    }
    // Several variants: the same one every time.
    std::sort(variants.begin(), variants.end());
    for (const std::string& name : variants)
        if (Usable(prefix + name, filesOnly)) return prefix + name;
    return {};
}

const char PathListSeparator = ':';

std::string JoinPath(std::string_view dir, std::string_view name)
{
    std::string path(dir);
    if (!path.empty() && path.back() != '/') path += '/';
    return path += name;
}

std::string DiskName(std::string_view name)
{
    std::string existing = MatchEntry(name);
    return existing.empty() ? std::string(name) : existing;
}
