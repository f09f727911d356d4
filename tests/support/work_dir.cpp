/*
 * Makes a uniquely named directory that is deleted with all its contents on destruction, and
 * copies, reads and writes files as raw bytes. A file that cannot be opened reads as empty.
 */
#include "work_dir.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <cstdlib>

namespace fs = std::filesystem;

WorkDir::WorkDir() {
    // mkdtemp replaces the six X in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "orv-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path = pattern;
}

WorkDir::~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

void CopyExample(const WorkDir& dir, std::string_view name) {
    fs::copy_file(fs::path(ORV_EXAMPLES_DIR) / name, dir.path / name);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
