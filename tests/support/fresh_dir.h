#pragma once
// A new, empty directory of a unique name under the system's temporary
// directory, on every host.
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

inline std::filesystem::path MakeFreshDirectory(std::string_view prefix)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        std::filesystem::path dir = base / (std::string(prefix) + std::to_string(random() % 1000000000));
        std::error_code error;
        if (std::filesystem::create_directory(dir, error)) return dir;
        if (error) throw std::filesystem::filesystem_error("no temporary directory", dir, error);
    }
}

// Removes dir and all it holds, read-only files too (Windows refuses to
// remove those).
inline void RemoveFreshDirectory(const std::filesystem::path& dir)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, error))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(dir, error);
}
