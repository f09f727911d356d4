#pragma once
// Temporary working directories and the ORV.EXE and ORVINST.DAT images the
// installer tests start from.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config.h"
#include "files.h"
#include "fresh_dir.h"

using Bytes = std::vector<std::uint8_t>;

// Makes a fresh directory the current one for the life of the object, with
// the file result code back at its start.
class TempDirectory {
public:
    TempDirectory()
    {
        path = MakeFreshDirectory("orvinst-test-");
        previous = std::filesystem::current_path();
        std::filesystem::current_path(path);
        LastResult();
    }
    ~TempDirectory()
    {
        std::filesystem::current_path(previous);
        RemoveFreshDirectory(path);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

private:
    std::filesystem::path path, previous;
};

inline void WriteFile(const std::string& name, const Bytes& bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::string& name) { return std::filesystem::exists(name); }

// No write bit at all: read-only for every user.
inline void MakeReadOnly(const std::string& name) { chmod(name.c_str(), 0444); }

// Bytes that never start or continue a marker.
inline Bytes Filler(std::size_t n, std::uint8_t seed = 0)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(0x80 + (i * 7 + seed) % 0x80);
    return b;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline const Bytes Marker = B("OrvConfigure");

// The block the defaults give; offsets 26 and 28 keep what the file held.
inline Bytes DefaultBlock(std::uint8_t kept26, std::uint8_t kept28)
{
    return {3,  3,  '*', '.', '*', 0,  0,  0,  0,  0,  0, 0,      0, 0,  0, 7, 0,
            6,  0,  8,   2,   6,   11, 12, 1,  15, kept26, 20, kept28, 0, 0, 2, 1, 1};
}

// ORVINST.DAT as the defaults save it.
inline const Bytes DefaultSettings = {3, 3, '*', '.', '*', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7,
                                      0, 6, 0,   8,   2,   6, 11, 12, 1, 15, 20, 0, 0, 2, 1, 1};

// The ORV.EXE of the flow tests, and the same as the defaults patch it.
inline const Bytes Image = Join({Filler(300), Marker, Filler(500, 4)});
constexpr int BlockStart = 300 + 12;

inline Bytes PatchedImage(const Bytes& block)
{
    Bytes b = Image;
    std::copy(block.begin(), block.end(), b.begin() + BlockStart);
    return b;
}
inline const Bytes DefaultPatched = PatchedImage(DefaultBlock(Image[BlockStart + 26], Image[BlockStart + 28]));
