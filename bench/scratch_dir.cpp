/*
 * Moves the whole process into a new temporary directory, so relative file names land there until
 * the destructor moves it back.
 */
#include "scratch_dir.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch directory");
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    path = pattern;
    previous = std::filesystem::current_path();
    std::filesystem::current_path(path);
}

ScratchDir::~ScratchDir()
{
    // The error_code overloads keep a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous, ignored);
    std::filesystem::remove_all(path, ignored);
}

void WriteWholeFile(const std::filesystem::path& name, std::string_view bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + name.string());
}
