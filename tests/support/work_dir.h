#pragma once
// A fresh directory for one run of a program, removed afterwards, and the
// file operations the tests need on it.
#include <filesystem>
#include <string>
#include <string_view>

struct WorkDir {
    std::filesystem::path path;

    WorkDir();  // a new empty directory under the system's temporary directory
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;
    ~WorkDir();
};

// Copies the sample of that name from the project's examples into the directory.
void CopyExample(const WorkDir& dir, std::string_view name);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
