#pragma once
// The settings as name=value lines, the names those of ConfigRecord's
// fields, and assignments of that form checked against what the dialogs
// can produce.
#include <string>
#include <string_view>
#include <vector>

#include "config.h"

// One line per field, in the record's order: numbers in decimal, the mask as
// its text, each sensitivity as the signed byte the files keep of it.
std::string SettingLines(const ConfigRecord& c, std::string_view lineEnd);

// Applies the name=value assignments in their order to c; monoDisplay,
// which the configuration sets from videoMode, must agree with the final
// videoMode. Returns one refusal a bad assignment, naming it and what is
// allowed; c is then of no use.
std::vector<std::string> ApplySettings(ConfigRecord& c, const std::vector<std::string_view>& assignments);
