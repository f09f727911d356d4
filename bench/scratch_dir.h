#pragma once
// A fresh directory that is the current one while the object lives, and is
// deleted with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path, previous;
};

// Writes bytes to the file name, replacing it.
void WriteWholeFile(const std::filesystem::path& name, std::string_view bytes);
