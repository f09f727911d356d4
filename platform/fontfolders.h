#pragma once
// Where font files are on a system without fontconfig (Windows): the
// program's own fonts folder first, then the system's.
#include <string>
#include <vector>

std::vector<std::string> FontFolders();
