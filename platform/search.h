#pragma once
// Finding a file along a PATH-style list of directories.
#include <string>
#include <string_view>

// The name itself when that file exists, else the first directory of the
// list that holds it, joined as the host joins names; empty when none.
// Directories never count; an empty element means the current directory.
std::string SearchFile(std::string_view name, std::string_view list);
