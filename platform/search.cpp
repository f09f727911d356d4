/*
 * Tries the bare name, then each list element in order until one matches.
 */
#include "search.h"

#include "names.h"

std::string SearchFile(std::string_view name, std::string_view list)
{
    std::string hit = MatchEntry(name, true);
    // With <=, an empty list or trailing separator still yields its empty element.
    for (std::size_t start = 0; hit.empty() && start <= list.size();) {
        std::size_t end = list.find(PathListSeparator, start);
        if (end == std::string_view::npos) end = list.size();
        hit = MatchEntry(JoinPath(list.substr(start, end - start), name), true);
        start = end + 1;
    }
    return hit;
}
