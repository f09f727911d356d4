#pragma once
// Environment and full paths.
#include <string>
#include <string_view>

// The variable's value (name upper-cased), empty when absent.
std::string EnvValue(std::string_view name);
// Absolute path, '.' and '..' resolved, case kept.
std::string FullPath(std::string_view name);
