#pragma once
// orvinst's commands without the screen: --show, --show=FILE and --set.
#include <string>
#include <string_view>
#include <vector>

// The settings that ORV.EXE and ORVINST.DAT hold, each file's under a line
// naming it; a file that cannot be read or holds none is named on standard
// error. True when at least one was read.
bool ShowSettings(std::string& text);
// The settings of the one file name: a 32-byte file is a settings file,
// any other an executable with a configuration block.
bool ShowFile(std::string_view name, std::string& text);
// Starts from ORVINST.DAT or the defaults, as the installer does, applies
// the assignments and writes both files as a confirmed configuration does,
// the outcome on the console. Returns the exit code: 0 when both were
// written, 1 when one was not, 2 when an assignment was refused, and then
// nothing is written.
int SetSettings(const std::vector<std::string_view>& assignments);

// Runs the command the arguments ask for on the plain console and ends the
// program; returns when they ask for none.
void RunSettingsCommand(int argc, char** argv);
