#pragma once
// DOS names are case-insensitive; POSIX names are not.
#include <string>
#include <string_view>

// The existing directory entry that path names: the exact name when it
// exists, else an entry of the same directory whose name equals the last
// component ignoring ASCII case. With filesOnly, directories never match.
// Empty when there is none.
std::string MatchEntry(std::string_view path, bool filesOnly = false);

// PATH-style lists separate their directories with this.
extern const char PathListSeparator;
// dir/name; an empty dir is the current directory.
std::string JoinPath(std::string_view dir, std::string_view name);

// The name as it exists on disk (exact or a case variant), or as given when
// there is neither: the name a file is opened or created under.
std::string DiskName(std::string_view name);
