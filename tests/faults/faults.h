#pragma once
// What the fault tests share: the programs and their files in a scratch
// directory, the state of that directory before and after a run, a file
// system with no room left, and what must never reach a terminal.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "spawn.h"
#include "work_dir.h"

namespace fs = std::filesystem;

// An ORV.EXE whose block differs from every setting, so a patch shows.
std::string SampleExecutable();
// Where the block of SampleExecutable starts.
std::size_t SampleBlockAt();
constexpr std::size_t BlockSize = 34;

// Each entry of a directory: its kind, permission bits and bytes.
struct EntryState {
    fs::file_type type;
    fs::perms perms;
    std::string bytes;
    bool operator==(const EntryState&) const = default;
};
using DirectoryState = std::map<std::string, EntryState>;
DirectoryState StateOf(const fs::path& dir);

// A tmpfs of a few pages mounted on a fresh directory; Fill leaves no
// byte of room. Unmounted when it goes.
struct SmallFileSystem {
    fs::path path;
    bool mounted = false;
    std::string whyNot;  // when it could not be mounted

    explicit SmallFileSystem(const fs::path& where);
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    ~SmallFileSystem();
    void Fill() const;
};

// The first thing in output that a terminal would take as a control of its
// own beyond the CSI sequences and the cursor colour a frame is made of:
// NUL, a C1 control (raw or in UTF-8), another Esc, broken UTF-8, BEL.
// Empty when there is none.
std::string ControlLeak(std::string_view output, bool bellAllowed = false);

RunOptions OrvinstIn(const WorkDir& dir);
RunOptions GlimprintIn(const WorkDir& dir);
