#pragma once
// What the fuzz targets share: a scratch directory as the current one, whole
// files, and the check that stops the run at a broken promise.
#include <string>
#include <string_view>

// Makes a fresh directory the current one for the rest of the process; it
// is removed at exit.
void EnterScratchDirectory();

void WriteWholeFile(const std::string& name, std::string_view bytes);
// Empty when the file cannot be read.
std::string ReadWholeFile(const std::string& name);
// The names in the current directory, sorted.
std::string DirectoryListing();

// A promise that does not hold: says which and aborts, so that libFuzzer
// keeps the input as a finding and a replay test fails.
void Expect(bool holds, std::string_view what);
